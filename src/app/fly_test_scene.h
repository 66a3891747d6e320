#pragma once

namespace app {

// A scene of its own for trying the mouse-and-keyboard flight controller on a test racer among a
// few towers, followed by a chase camera. Mouse offset from the screen centre: pitch and yaw;
// W/S: forward; A/D: strafe; R/F: hover; Q/E: roll.
inline constexpr const char* kFlyTestScene = "FlyTest";
void RegisterFlyTestScene();

}  // namespace app
