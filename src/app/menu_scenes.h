#pragma once
// The game's three screens between the splash and the race: the main menu with its mode panel,
// the level selection and the pilot selection, laid out on a 1920x1080 landscape screen.
#include <string>

namespace app {

// Names of the buttons a person presses on the way to a race (the autopilot presses them too).
inline constexpr const char* kPlayButton = "Play Button";
inline constexpr const char* kRaceModeButton = "Race Mode Button";
inline constexpr const char* kFreeModeButton = "Free Mode Button";
inline constexpr const char* kNextButton = "Next Button";
inline constexpr const char* kBackButton = "Back Button";
inline constexpr const char* kPlayLevelButton = "Play Level Button";
inline constexpr const char* kPurchaseButton = "Purchase Button";
inline constexpr const char* kNextPilotButton = "Next Pilot Button";
inline constexpr const char* kPreviousPilotButton = "Previous Pilot Button";

// Coins that buy the third pilot, and the level that opens the second.
inline constexpr int kBoughtPilotPrice = 500;
inline constexpr int kLevelPilotLevel = 5;

// Registers "MainMenu", "LevelSelection" and "PlayerSelection" in the current world.
void RegisterMenuScenes();

void BuildMainMenuScene();
void BuildLevelSelectionScene();
void BuildPlayerSelectionScene();

}  // namespace app
