/*
 * Shared state of the pointer widgets: whether they may be used now, and how many pointers hold
 * them down.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Require(gameObject());
}

void Selectable::OnDisable() {
    // Presses still held are forgotten here, so their later releases can find the count at zero.
    pressCount_ = 0;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform& Selectable::rectTransform() {
    return RectTransform::Require(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
}

}  // namespace engine
