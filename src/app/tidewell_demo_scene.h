#pragma once

namespace app {

// The ad kit's demonstration screen: its buttons drive the mediation manager on its own, without
// the game kit.
inline constexpr const char* kTidewellDemoScene = "TidewellDemo";
void RegisterTidewellDemoScene();

}  // namespace app
