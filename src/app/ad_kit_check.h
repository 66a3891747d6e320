#pragma once
#include <string>

namespace app {

// Starts the ad kit as the game does (through the game manager) with the packaged sample project
// record, shows each ad format once at a placement and prints one JSON line per outcome, then
// quits.
inline constexpr const char* kAdKitCheckScene = "AdKitCheck";
// The sample project record the local backend serves.
inline constexpr const char* kSampleProjectAsset = "dev-backend/SampleProject";
void RegisterAdKitCheckScene();

}  // namespace app
