#pragma once
// The game kit's run-wide enumerations. The member name of a Scenes value is its scene's name.
#include <cstdint>

#include "shared/shared_enums.h"

namespace ZelvikInteractive::Kilnworks::Generic {

enum class Scenes : int32_t {
    SplashScreen = 0,
    LoadingScreen = 1,
    MainMenu = 2,
    LevelSelection = 3,
    PlayerSelection = 4,
    GamePlay = 5,
};

enum class GameMode : int32_t { LevelMode = 0, SurvivalMode = 1 };

enum class GameState : int32_t {
    None = 0,
    GamePaused = 1,
    GameResumed = 2,
    GameWin = 3,
    GameLoose = 4,
};

// The save file's two virtual currencies.
enum class CurrencyTypes : int32_t { Coins = 0, Gems = 1 };

// What a screen asks the sound controller for.
enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
};

// How a player is unlocked: always, by reaching a level, or by paying coins.
enum class ItemPurchaseTypes : int32_t { None = 0, LevelBased = 1, VirtualItem = 2 };

}  // namespace ZelvikInteractive::Kilnworks::Generic

namespace ZelvikInteractive::Kilnworks::Generic {
// The scene name of a Scenes value ("MainMenu" for Scenes::MainMenu).
inline std::string ToString(Scenes scene) {
    return ZelvikGames::Shared::ToString(scene);
}
}  // namespace ZelvikInteractive::Kilnworks::Generic
