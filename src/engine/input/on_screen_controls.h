#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class OnScreenButton;
class OnScreenJoystick;

// The enabled on-screen controls, found by name.
class OnScreenControls : public WorldSystem {
  public:
    static OnScreenControls& Current() { return World::Current().System<OnScreenControls>(); }

    std::vector<OnScreenJoystick*> joysticks;
    std::vector<OnScreenButton*> buttons;
    // Buttons that went away while held: their release still counts in that frame.
    struct Release {
        std::string name;
        int frame;
    };
    std::vector<Release> releases;
};

// What the game reads of the touch controls. A name that no enabled control carries reads as
// released and centred.
class OnScreenInput {
  public:
    static OnScreenJoystick* FindJoystick(std::string_view name);
    static OnScreenButton* FindButton(std::string_view name);

    static float GetJoystickHorizontal(std::string_view name);
    static float GetJoystickVertical(std::string_view name);
    static bool GetButton(std::string_view name);      // held
    static bool GetButtonDown(std::string_view name);  // pressed this frame
    static bool GetButtonUp(std::string_view name);    // released this frame
};

}  // namespace engine
