/*
 * Turns one pointer's position into a stick value and moves the knob to match. A press claims the
 * stick by storing the pointer's id, drags and releases of other ids are ignored, and centring
 * frees it again.
 */
#include "engine/input/on_screen_joystick.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/on_screen_controls.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void OnScreenJoystick::OnEnable() {
    OnScreenControls::Current().joysticks.push_back(this);
}

void OnScreenJoystick::OnDisable() {
    std::erase(OnScreenControls::Current().joysticks, this);
    // Without this a stick disabled in mid-press would keep its pointer id and refuse new presses
    // later.
    Center();
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
    if (pointerId_ >= 0) return;  // another finger has it
    pointerId_ = e.pointerId;
    Steer(e.position);
}

void OnScreenJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Steer(e.position);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId_) Center();
}

void OnScreenJoystick::Steer(glm::vec2 screen) {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const Rect r = rt->worldRect();
    // A rectangle 200 wide with range 0.5 gives half.x = 50, so a pointer 25 right of centre reads
    // 0.5. The floor avoids dividing by a zero range.
    const glm::vec2 half = r.size() * 0.5f * std::max(range, 1e-3f);
    if (half.x <= 0 || half.y <= 0) return;
    glm::vec2 v = (screen - r.center()) / half;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    if (len < deadZone) v = glm::vec2(0.0f);
    value_ = v;
    if (GameObject* h = handle_.Get())
        if (RectTransform* hr = RectTransform::Of(*h))
            hr->anchoredPosition = v * rt->rect().size() * 0.5f * range;
}

void OnScreenJoystick::Center() {
    pointerId_ = -1;
    value_ = glm::vec2(0.0f);
    if (GameObject* h = handle_.Get())
        if (RectTransform* hr = RectTransform::Of(*h)) hr->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace engine
