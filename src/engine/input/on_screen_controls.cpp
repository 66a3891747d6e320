/*
 * Answers the game's reads by walking the world's lists of enabled controls on every call, passing
 * over those being destroyed. A missing control gives a neutral value, so callers need no null
 * check.
 */
#include "engine/input/on_screen_controls.h"

#include "engine/core/time.h"

#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_joystick.h"

namespace engine {

// With duplicate names the control enabled first wins, since each appends itself on enabling.
OnScreenJoystick* OnScreenInput::FindJoystick(std::string_view name) {
    for (OnScreenJoystick* j : OnScreenControls::Current().joysticks)
        if (!j->IsDestroying() && j->controlName == name) return j;
    return nullptr;
}

OnScreenButton* OnScreenInput::FindButton(std::string_view name) {
    for (OnScreenButton* b : OnScreenControls::Current().buttons)
        if (!b->IsDestroying() && b->controlName == name) return b;
    return nullptr;
}

float OnScreenInput::GetJoystickHorizontal(std::string_view name) {
    const OnScreenJoystick* j = FindJoystick(name);
    return j ? j->Horizontal() : 0.0f;
}

float OnScreenInput::GetJoystickVertical(std::string_view name) {
    const OnScreenJoystick* j = FindJoystick(name);
    return j ? j->Vertical() : 0.0f;
}

bool OnScreenInput::GetButton(std::string_view name) {
    const OnScreenButton* b = FindButton(name);
    return b && b->IsHeld();
}

bool OnScreenInput::GetButtonDown(std::string_view name) {
    const OnScreenButton* b = FindButton(name);
    return b && b->WentDownThisFrame();
}

bool OnScreenInput::GetButtonUp(std::string_view name) {
    const OnScreenButton* b = FindButton(name);
    if (b && b->WentUpThisFrame()) return true;
    // A button disabled while held has left the list, so its release is found only here. Older
    // records can linger until the next such release, hence the frame test.
    const int frame = Time::frameCount();
    for (const auto& r : OnScreenControls::Current().releases)
        if (r.frame == frame && r.name == name) return true;
    return false;
}

}  // namespace engine
