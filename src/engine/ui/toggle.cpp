/*
 * Holds a switch whose clicks and setters meet in Apply, which ignores an unchanged value.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::Start() {
    // Apply does nothing for an unchanged value, so the initial state is shown here.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
