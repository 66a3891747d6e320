#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

// What the advertising stand-ins put on screen, as the platform would draw it above the game:
// full-screen panels (one at a time is on top) and boxes for banners and overlays. Whoever plays
// the user acts on the top panel: a test directly, the windowed front end from its close button.
// A panel's time runs on real time; at its end a rewarded panel grants its reward, and headless
// the panel then closes by itself.
class AdSurface : public WorldSystem {
  public:
    static AdSurface& current() { return World::Current().System<AdSurface>(); }
    // The name of the button that closes a drawn panel.
    static constexpr const char* kCloseButton = "Button Close";

    struct Panel {
        std::string format, network, unit;
        bool rewarded = false;
        double duration = 0;  // real seconds
        std::function<void()> onClosed, onClicked, onRewarded;
        std::function<void(int code, const std::string& message)> onFailed;
    };
    struct ShownPanel {
        int id;
        Panel panel;
        double shownAt;
        bool rewardGranted = false;
    };
    // A box in the engine's screen units, origin bottom-left.
    struct Box {
        std::string format, network, unit;
        float x = 0, y = 0, width = 0, height = 0;
    };
    struct ShownBox {
        int id;
        Box box;
    };

    int ShowPanel(Panel panel);
    const std::vector<ShownPanel>& panels() const { return panels_; }
    // Acts on the top panel; false when there is none. Close, Fail and the end of a headless
    // panel's time take it away; Click and Reward leave it up. A reward is granted once.
    bool Close();
    bool Click();
    bool Reward();
    bool Fail(int code, const std::string& message);
    // Seconds the top panel has been up (0 without one).
    double TopElapsed() const;
    // Panels shown since the surface was made, and the most that were up at one moment.
    int panelsShown() const { return panelsShown_; }
    int mostPanelsAtOnce() const { return mostPanelsAtOnce_; }

    // A box id stays valid until removed; PlaceBox moves or adds it.
    int PlaceBox(Box box);
    void PlaceBox(int id, Box box);
    void RemoveBox(int id);
    const std::vector<ShownBox>& boxes() const { return boxes_; }

    void OnInput() override;

  private:
    ShownPanel* Top() { return panels_.empty() ? nullptr : &panels_.back(); }
    ShownPanel TakeTop();
    std::vector<ShownPanel> panels_;
    std::vector<ShownBox> boxes_;
    int nextId_ = 1;
    int panelsShown_ = 0;
    int mostPanelsAtOnce_ = 0;
};

}  // namespace engine
