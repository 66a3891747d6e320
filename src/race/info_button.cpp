#include "race/info_button.h"

#include "engine/tween/tweens.h"

namespace Morrow {

void InfoButton::Start() {
    toggle = false;
    engine::CanvasGroup* group = panel.Get();
    if (!group) return;
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
}

void InfoButton::ToggleButtons() {
    const bool old = toggle;
    toggle = !old;
    engine::CanvasGroup* group = panel.Get();
    if (!group) return;
    // A tap during a fade turns it round instead of racing it.
    engine::Tweens::Kill(group);
    engine::Tweens::Fade(*group, old ? 0.0f : 1.0f, kFade);
    group->interactable = !old;
    group->blocksRaycasts = !old;
}

}  // namespace Morrow
