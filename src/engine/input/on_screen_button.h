#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

// A hold button on a UI rectangle: held while any pointer presses it, with the frame it went down
// and the frame it went up. Going away while held counts as a release.
class OnScreenButton : public Component, public PointerHandler {
  public:
    std::string controlName;

    bool IsHeld() const { return presses_ > 0; }
    bool WentDownThisFrame() const;
    bool WentUpThisFrame() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  private:
    int presses_ = 0;
    int downFrame_ = -1;
    int upFrame_ = -1;
};

}  // namespace engine
