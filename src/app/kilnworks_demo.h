#pragma once
// The game kit's demonstration scene: a gameplay controller with three timed levels and three
// players, the kit's store, and a column of buttons that drive them by hand.
namespace app {

inline constexpr const char* kKilnworksDemoScene = "KilnworksDemo";
void RegisterKilnworksDemoScene();
// Builds the scene's objects into the scene being loaded.
void BuildKilnworksDemo();

}  // namespace app
