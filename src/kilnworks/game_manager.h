#pragma once
// The game kit's run-wide state: the menu choices carried into play, the running level's state
// and open objectives, and the current gameplay controller. Made on first use, which also builds
// the application shell (shared statics, the fade system, the mediation manager). It belongs to
// the world it was made in and goes with it.
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/klw_game_controller.h"

namespace ZelvikGames::Kilnworks {

class GameManager {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
    using GameMode = ZelvikInteractive::Kilnworks::Generic::GameMode;
    using GameState = ZelvikInteractive::Kilnworks::Generic::GameState;
    using onGameInitialized = engine::Event<>;

    static constexpr const char* kGameControllerTag = "GameController";

    static GameManager& Instance();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Raised by every InitializeGame call.
    onGameInitialized OnGameInitialized;
    int32_t CurrentLevel = 1;   // 1-based
    int32_t CurrentPlayer = 1;  // 1-based
    int32_t Objectives = 1;     // still open in the running level
    bool RaceModeOn = true;
    Scenes SessionStartScene = Scenes::GamePlay;
    Scenes NextSceneToLoad = Scenes::SplashScreen;
    GameMode CurrentGameMode = GameMode::LevelMode;
    GameState CurrentGameState = GameState::None;

    // First call of the run: creates the progress record and loads the save file. Every call:
    // raises OnGameInitialized.
    void InitializeGame();
    // Binds the gameplay controller of the object tagged "GameController".
    void InitializeGC();
    void ObjectiveComplete();
    void GameLoose(int reasonIndex = 0);
    void SwitchPlayer(int index, bool active);
    // The running level is over: lost or won, by the state or by the bound controller's verdict
    // (the kit never sets GameWin).
    bool LevelEnded() const;
    void PauseTimer() { CurrentGameState = GameState::GamePaused; }
    void ResumeTimer() { CurrentGameState = GameState::GameResumed; }
    // The sound controller's instance refers to a live object.
    static bool IsSFXControllerAvailable();

  private:
    friend class GameManagerRun;
    GameManager() = default;
    void BuildApplicationShell();
    // The bound controller, or null with a warning naming the skipped call.
    KLW_GameController* Controller(const char* call) const;

    // Weak: the controller ends with its scene.
    engine::Handle<KLW_GameController> GC;

    static inline std::unique_ptr<GameManager> instance;
};

}  // namespace ZelvikGames::Kilnworks
