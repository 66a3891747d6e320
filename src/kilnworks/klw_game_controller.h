#pragma once
// The scene controller of the gameplay scene, on the object tagged "GameController". Its set-up
// runs inside GameManager::InitializeGame (so the save record is loaded by then): it chooses the
// level and player from the menus' choices, places the players and the level's items, shows
// only the level in play, counts its objectives and runs the level timer. It handles pause,
// resume, the briefing and the settings panel; the level check ends the level once, with its
// panels, rewards, progress and end-of-level ads, and the end panels' buttons move on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/klw_designer_records.h"
#include "tidewell/base/tw_base_classes.h"

namespace ZelvikGames::Kilnworks {

class KLW_SFXController;

class KLW_GameController : public engine::Component {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
    using GameMode = ZelvikInteractive::Kilnworks::Generic::GameMode;
    using GamePlayUI = ZelvikInteractive::Kilnworks::Controllers::GamePlayUI;
    using LevelData = ZelvikInteractive::Kilnworks::Controllers::LevelData;
    using PlayerAttributesGameplay =
        ZelvikInteractive::Kilnworks::Controllers::PlayerAttributesGameplay;
    using GameOverReason = ZelvikInteractive::Kilnworks::Controllers::GameOverReason;

    // Designer fields.
    Scenes PreviousScene{};  // the back and last-level paths
    Scenes NextScene{};      // the next-level path
    bool EnableLoadingScreen{};
    GameMode ModeType{};   // the mode when the scene was opened directly
    int32_t StartLevel{};  // 1-based: the level when opened directly; then the chosen level
    bool DebugStartPlayer{};
    int32_t StartPlayer{};
    int32_t LevelTime{};  // seconds left
    int32_t TotalObjectives{};
    int32_t CompletedObjectives{};
    int32_t RemainingObjectives{};
    GamePlayUI Interface;
    bool DeactivateOnStart{};
    std::vector<PlayerAttributesGameplay> Players;  // player k is entry k - 1
    bool EnableBriefing{};                          // a briefing screen before the level starts
    std::vector<LevelData> Levels;                  // level k is entry k - 1
    bool EnableSurvivalBriefing{};
    LevelData SurvivalLevel;
    bool EnableReason{};  // game-over information is optional
    std::vector<GameOverReason> Reasons;
    float GameWinDelay{};    // game seconds before the won panels
    float GameLooseDelay{};  // game seconds before the lost panel
    int32_t RateCounter{};
    int32_t PlayableLevels = 10;  // the kit settings' value from the set-up on

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buttons.
    void PauseGame();
    void ResumeGame();
    void HideLevelBrief();
    void OpenSettings();
    void LoadCurrentLevel();   // replay
    void LoadNextLevel();      // next level, or back after the last one
    void LoadPreviousLevel();  // back

    // Called by the game manager: an objective was reported (0) or the level was lost.
    void CheckLevelStatus(int ReasonIndex);
    // Shows player `PlayerIndex` (1-based) and the controls of the player in play.
    void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer);

    void IncreaseTime() { LevelTime += 30; }
    bool IsSurvivalMode() const;

    // The level and player in play, 1-based; the last reward and time percentage.
    int32_t CurrentLevel() const { return currentLevel; }
    int32_t CurrentPlayer() const { return currentPlayer; }
    int32_t LastReward() const { return reward; }
    float LastTimePercentage() const { return TimePerct; }
    bool LevelEnded() const { return levelEnded_; }

  private:
    void SetUp();
    void ChooseLevel();
    void PreparePlayers();
    void SpawnPlayers();
    void PrepareLevel();
    void ActivateLevel();
    void ActivateSurvival();
    void StartTimer(const LevelData& level);
    void TimerTick();
    void ShowNextObjective();
    void ShowReason(int reasonIndex);
    void GiveRewards();
    int32_t RewardAmount(const LevelData& level, size_t index);
    void RaiseLevelProgress();
    engine::Routine EndRoutine(bool lost);
    // Starts a scene change by the loading screen or straight; false once one has begun.
    bool BeginSceneChange();
    void GoTo(Scenes scene);
    void OnSettingsClosed();
    // Back to GameResumed, with the music the pause or the settings panel stopped, unless the
    // level is decided or another screen still holds play.
    void ResumeIfNothingHolds();
    void PauseMusic();
    // Ends the holds this controller owns (pause screen, briefing).
    void ReleaseHolds();

    // The level in play (the survival level in survival mode), or null when it does not exist.
    LevelData* LevelInPlay();
    // Player k's record (1-based), or null.
    PlayerAttributesGameplay* PlayerAt(int k);
    void ButtonSound();
    static KLW_SFXController* Sound();

    int32_t currentLevel{};
    int32_t currentPlayer{};
    int32_t minutes{};
    int32_t seconds{};
    std::string currentTime;
    int32_t Rewardamount{};
    int32_t ObjectiveMarkerCount{};
    engine::Handle<engine::GameObject> MainPlayer;
    Scenes CurrentScene{};
    bool StartLoadNextScene{};
    int32_t reward{};
    float TimePerct{};

    // The set-up chose a level that exists; the level steps run only then.
    bool levelChosen_{};
    // The first verdict ends the level; later checks change nothing.
    bool levelEnded_{};
    bool musicPaused_{};  // by the pause or the settings panel, until play resumes
    bool setUpSubscribed_{};
    bool settingsHandlerAdded_{};
};

}  // namespace ZelvikGames::Kilnworks
