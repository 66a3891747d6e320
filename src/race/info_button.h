#pragma once
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"

namespace Morrow {

// Fades an information panel in and out from a button; the panel takes touches at once, not
// after the fade.
class InfoButton : public engine::Component {
  public:
    static constexpr float kFade = 0.5f;

    bool toggle = false;
    engine::Handle<engine::CanvasGroup> panel;

    void Start() override;
    void ToggleButtons();
};

}  // namespace Morrow
