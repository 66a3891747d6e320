/*
 * Maps a pointer position or a set value to a clamped number and moves the fill and handle anchors
 * to match. Pointer input becomes a fraction of the screen width, then a value, and ends in Apply
 * like the setters. NaN is ignored on every route in.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Start() {
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    Apply(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    Apply(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    // Works for a reversed range too: with min 10 and max 0, t = 0.25 gives 7.5, and
    // normalizedValue returns 0.25 again.
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Apply(float v, bool notify) {
    if (std::isnan(v)) return;
    // std::clamp needs its bounds in order, and min_ may lie above max_.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Raised last, so listeners see the stored value and the moved anchors.
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    const Rect r = rectTransform().worldRect();
    if (r.width <= 0) return;
    SetNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

}  // namespace engine
