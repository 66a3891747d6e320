#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/native/ad_surface.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::render {

// Windowed runs draw what the advertising stand-ins put on the ad surface: the top full-screen
// ad as a panel above everything, with its format, network, unit and a close button a person
// presses; banners, medium rectangles and native overlays as boxes at their places and sizes.
// The drawn objects live across scene changes, like the platform's own views.
class AdPresenter : public WorldSystem {
  public:
    void OnFrameEnd() override;

  private:
    void ShowPanel(const AdSurface::ShownPanel& shown);
    void ClosePanel();
    void DrawBoxes(const std::vector<AdSurface::ShownBox>& boxes);

    int panelId_ = 0;
    Handle<GameObject> panel_;
    Handle<Text> countdown_;
    std::string countdownText_;
    Handle<GameObject> boxRoot_;
    std::vector<AdSurface::ShownBox> drawnBoxes_;
};

}  // namespace engine::render
