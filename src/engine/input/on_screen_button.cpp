/*
 * Counts the pointers on a button and stamps the frame in which that count leaves zero and the one
 * in which it returns, so the frame queries are plain comparisons. Enabled buttons sit in the
 * world's shared list.
 */
#include "engine/input/on_screen_button.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/on_screen_controls.h"

namespace engine {

bool OnScreenButton::WentDownThisFrame() const {
    return downFrame_ == Time::frameCount();
}
bool OnScreenButton::WentUpThisFrame() const {
    return upFrame_ == Time::frameCount();
}

void OnScreenButton::OnEnable() {
    OnScreenControls::Current().buttons.push_back(this);
}

void OnScreenButton::OnDisable() {
    OnScreenControls& controls = OnScreenControls::Current();
    std::erase(controls.buttons, this);
    if (presses_ == 0) return;
    presses_ = 0;
    const int frame = Time::frameCount();
    upFrame_ = frame;
    // Dropping records of earlier frames here keeps the list from growing.
    std::erase_if(controls.releases, [&](const auto& r) { return r.frame != frame; });
    controls.releases.push_back({controlName, frame});
}

void OnScreenButton::OnPointerDown(PointerEventData&) {
    if (presses_++ == 0) downFrame_ = Time::frameCount();
}

void OnScreenButton::OnPointerUp(PointerEventData&) {
    // An up may follow OnDisable's reset; counting to -1 would cost the next press its down frame.
    if (presses_ == 0) return;
    if (--presses_ == 0) upFrame_ = Time::frameCount();
}

}  // namespace engine
