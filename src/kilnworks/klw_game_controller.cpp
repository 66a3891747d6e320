/*
 * Runs one gameplay scene from set-up to the move to the next scene. Set-up waits for the game
 * manager's initialized event, then picks the level and player, places the players and starts
 * either the numbered level or the survival level. From then on a one-second tick and
 * CheckLevelStatus drive play, both reading the manager's state and its count of objectives left.
 * Pause screen, briefing and settings share one resume path that looks at the time holds still in
 * place. Once a level is decided, a coroutine shows the end panels, and the navigation methods
 * leave the scene at most once.
 */
#include "kilnworks/klw_game_controller.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/audio/audio_system.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdEventType;
using ZelvikGames::Tidewell::AdMessage;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Controllers::ObjectivesInfo;
using ZelvikInteractive::Kilnworks::Generic::CurrencyTypes;
using ZelvikInteractive::Kilnworks::Generic::GameState;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

constexpr const char* kLevelTimer = "LevelTimer";
// The briefing and the pause screen hold play still: the countdown and the racers stand.
constexpr float kHeldScale = 0.0f;

// An empty handle is skipped, so a scene may leave out the widgets it does not use.
void Show(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const Handle<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// "{0:00}:{1:00}": two digits at least, a negative part clamped to 0.
std::string Clock(int32_t minutes, int32_t seconds) {
    // Two ten-digit numbers, the colon and the terminator take 22 bytes, so the text is never cut.
    // Minutes above 99 simply widen it.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes < 0 ? 0 : minutes,
                  seconds < 0 ? 0 : seconds);
    return buf;
}

int32_t LevelSeconds(const KLW_GameController::LevelData& level) {
    // Summed in 64 bits because minutes times 60 can overflow 32; the result is then clamped. 2
    // minutes and 30 seconds give 150.
    const int64_t total = int64_t{level.Minutes} * 60 + level.Seconds;
    if (total > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (total < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(total);
}

// Stops at the limits of the type instead of wrapping, so a full coin balance plus a reward stays
// at the maximum rather than turning negative.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void ShowAd(AdType type, PlacementNames placement) {
    if (::Tidewell* tw = ::Tidewell::Instance()) tw->ShowAd(type, placement);
}

template <class Fn>
void WithTidewell(Fn fn) {
    if (::Tidewell* tw = ::Tidewell::Instance()) fn(*tw);
}

// Where a player's object goes: position and rotation of the point.
void MoveTo(const Handle<GameObject>& go, const Handle<Transform>& point) {
    if (!go || !point) return;
    go->transform().SetPosition(point->position());
    go->transform().SetRotation(point->rotation());
}

// Visibility and input change together, because alpha alone would leave an invisible group that
// can still be touched.
void SetControls(const Handle<CanvasGroup>& group, bool on) {
    if (!group) return;
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------------

void KLW_GameController::Awake() {
    GameManager& gm = GameManager::Instance();
    // Subscribed before InitializeGame is called, so an event raised inside that call still
    // reaches SetUp.
    gm.OnGameInitialized.Add(this, &KLW_GameController::SetUp);
    setUpSubscribed_ = true;
    gm.InitializeGame();
}

// Removes only the subscriptions still held, which the two flags record; SetUp normally has
// dropped its own long before.
void KLW_GameController::OnDestroy() {
    if (setUpSubscribed_)
        GameManager::Instance().OnGameInitialized.Remove(this, &KLW_GameController::SetUp);
    setUpSubscribed_ = false;
    ReleaseHolds();
    if (settingsHandlerAdded_)
        KLW_GameSettings::OnGameSettingsClosed.Remove(this, &KLW_GameController::OnSettingsClosed);
    settingsHandlerAdded_ = false;
}

void KLW_GameController::SetUp() {
    GameManager& gm = GameManager::Instance();
    // Dropped on entry, so a later raise of the event cannot set the same scene up twice.
    gm.OnGameInitialized.Remove(this, &KLW_GameController::SetUp);
    setUpSubscribed_ = false;
    gm.InitializeGC();

    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    ShowAd(AdType::Banner, PlacementNames::Banner);
    gm.CurrentGameState = GameState::None;
    CurrentScene = Scenes::GamePlay;
    // Number of the last level: EndRoutine and LoadNextLevel compare currentLevel with it to tell
    // the end of the game from an ordinary win.
    PlayableLevels = KLWSettings::GetPlayableLevels();
    AudioListener::SetPause(false);
    for (const Handle<GameObject>* panel :
         {&Interface.PauseScreen, &Interface.LevelBrief, &Interface.LevelFailed,
          &Interface.LevelComplete, &Interface.GameComplete, &Interface.RewardsPanel,
          &Interface.GameTimer, &Interface.ReasonPanel})
        Show(*panel, false);

    // Must come first: it settles currentLevel, currentPlayer and levelChosen_, on which the steps
    // below depend.
    ChooseLevel();
    PreparePlayers();
    // The mode that decides where the players go is the one held before this scene's own.
    if (levelChosen_) SpawnPlayers();
    // When the session began in this scene no menu has chosen a mode, so the controller's own
    // setting is used. Otherwise the mode already held by the manager stands.
    if (gm.SessionStartScene == Scenes::GamePlay) gm.CurrentGameMode = ModeType;
    if (!levelChosen_) return;
    if (gm.CurrentGameMode == GameMode::SurvivalMode) {
        ActivateSurvival();
    } else {
        PrepareLevel();
        ActivateLevel();
    }
}

void KLW_GameController::ChooseLevel() {
    DebugStartPlayer = false;
    levelChosen_ = false;
    if (Levels.empty()) {
        Log::Error("You have not defined any levels in the editor!");
        return;
    }
    // Every level's content is hidden here, and only the chosen one is shown again on activation.
    for (LevelData& level : Levels) Show(level.LevelObject, false);
    Show(SurvivalLevel.LevelObject, false);

    GameManager& gm = GameManager::Instance();
    const Scenes from = gm.SessionStartScene;
    // A session begun in this scene plays StartLevel; one coming from elsewhere plays the level
    // the manager carries.
    currentLevel = from == Scenes::GamePlay ? StartLevel : gm.CurrentLevel;
    if (currentLevel < 1 || currentLevel > static_cast<int32_t>(Levels.size())) {
        Log::Error("Level->" + std::to_string(currentLevel) +
                   " has not been defined in the inspector !");
        // An undefined number falls back to the first level, so with 5 levels a request for 6
        // plays level 1. After this, currentLevel - 1 is a valid index into Levels.
        currentLevel = 1;
    }
    // currentPlayer counts from 1 while PlayerIndex counts from 0, hence the + 1: a level whose
    // primary index is 0 starts player 1. Only a choice made in the player selection overrides the
    // level's own player.
    if (from == Scenes::PlayerSelection)
        currentPlayer = gm.CurrentPlayer;
    else
        currentPlayer = Levels[static_cast<size_t>(currentLevel - 1)].PrimaryPlayer.PlayerIndex + 1;

    // Written back so that the fields and the manager agree on the corrected numbers; a reload of
    // the scene reads the manager's level again.
    StartLevel = currentLevel;
    StartPlayer = currentPlayer;
    gm.CurrentLevel = currentLevel;
    levelChosen_ = true;
}

void KLW_GameController::PreparePlayers() {
    if (Players.empty()) {
        Log::Error("No Players have been assigned in the inspector !");
        return;
    }
    for (PlayerAttributesGameplay& p : Players) {
        // Hiding the objects is optional, but the controls are always switched off; SwitchPlayer
        // turns on the set that belongs to the player in play.
        if (DeactivateOnStart) Show(p.PlayerObject, false);
        SetControls(p.PlayerControls, false);
    }
}

void KLW_GameController::SpawnPlayers() {
    if (Players.empty()) return;
    const int32_t count = static_cast<int32_t>(Players.size());
    if (currentPlayer < 1 || currentPlayer > count) {
        Log::Error("Player->" + std::to_string(currentPlayer) +
                   " has not been assigned in the inspector !");
        return;
    }
    LevelData* level = LevelInPlay();
    const LevelData& chosen = Levels[static_cast<size_t>(currentLevel - 1)];
    const int32_t primary = chosen.PrimaryPlayer.PlayerIndex;
    if (level && primary >= 0 && primary < count) {
        // The player in play is moved, which after a player selection need not be the level's own
        // primary player. The level supplies only the point.
        MoveTo(Players[static_cast<size_t>(currentPlayer - 1)].PlayerObject,
               level->PrimaryPlayer.SpawnPoint);
        SwitchPlayer(currentPlayer, true);
    }
    if (!level || !level->EnableSecondaryPlayers) return;
    if (level->SecondaryPlayers.empty()) {
        Log::Warning("You have not specified any secondary players for Level->" +
                     std::to_string(currentLevel));
        return;
    }
    // Secondary players are placed but not activated here. A bad entry is logged and passed over,
    // and the rest are still placed.
    for (const auto& spawn : level->SecondaryPlayers) {
        const int32_t index = spawn.PlayerIndex;
        if (index == level->PrimaryPlayer.PlayerIndex)
            Log::Error("Secondary player at Index->" + std::to_string(index) +
                       " already specified as primary !");
        else if (index >= 0 && index < count)
            MoveTo(Players[static_cast<size_t>(index)].PlayerObject, spawn.SpawnPoint);
        else
            Log::Error("Player at Index->" + std::to_string(index) +
                       " has not been assigned in the inspector !");
    }
}

void KLW_GameController::PrepareLevel() {
    LevelData* level = LevelInPlay();
    if (!level) return;
    if (!level->Objectives.empty()) {
        // All markers start hidden, because ShowNextObjective reveals them one at a time.
        for (ObjectivesInfo& o : level->Objectives) Show(o.ObjectiveMarker, false);
        for (size_t i = 0; i < level->Objectives.size(); ++i)
            if (level->Objectives[i].Instruction.empty())
                Log::Warning("Please write insctruction for Level->" +
                             std::to_string(currentLevel) + " Objective->" + std::to_string(i + 1) +
                             " in the inspector !");
    } else {
        Log::Error("No Objectives have been defined in the inspector !");
    }
    for (const auto& item : level->Items) MoveTo(item.Item, item.SpawnPoint);
    if (level->EnableRewards && level->LevelRewards.empty())
        Log::Error("No Rewards have been defined in the inspector !");
}

// Keeps the content of the current level and destroys that of the others. The records in Levels
// stay, so their indices remain valid, but their object handles go empty. Players must already
// stand at their spawn points, since the points' holders are destroyed too.
void KLW_GameController::ActivateLevel() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        LevelData& level = Levels[i];
        if (static_cast<int32_t>(i) + 1 == currentLevel)
            Show(level.LevelObject, true);
        else if (level.LevelObject)
            Destroy(level.LevelObject.Get());
        // The holder of the level's spawn point goes with the level's set-up.
        if (Transform* point = level.PrimaryPlayer.SpawnPoint.Get())
            if (Transform* holder = point->parent()) Destroy(&holder->gameObject());
    }
    LevelData& level = Levels[static_cast<size_t>(currentLevel - 1)];
    // The counters are set before the timer starts, because the first tick runs inside StartTimer
    // and counts down only while the manager has objectives left.
    CompletedObjectives = 0;
    RemainingObjectives = TotalObjectives = static_cast<int32_t>(level.Objectives.size());
    GameManager::Instance().Objectives = TotalObjectives;
    StartTimer(level);
    if (!level.Objectives.empty()) ShowNextObjective();
}

void KLW_GameController::ActivateSurvival() {
    // Survival shows no reason for a loss, so CheckLevelStatus will skip ShowReason.
    EnableReason = false;
    // The parent is hidden rather than the text, so whatever frames the objective line disappears
    // with it.
    if (Text* objective = Interface.ObjectiveText.Get())
        if (Transform* parent = objective->transform().parent())
            parent->gameObject().SetActive(false);
    CompletedObjectives = 0;
    RemainingObjectives = TotalObjectives = static_cast<int32_t>(SurvivalLevel.Objectives.size());
    GameManager::Instance().Objectives = TotalObjectives;
    StartTimer(SurvivalLevel);
    for (LevelData& level : Levels)
        if (level.LevelObject) Destroy(level.LevelObject.Get());
    Show(SurvivalLevel.LevelObject, true);
    for (const auto& item : SurvivalLevel.Items) MoveTo(item.Item, item.SpawnPoint);
    if (EnableSurvivalBriefing) {
        SetText(Interface.BriefingText, SurvivalLevel.LevelBrief);
        Show(Interface.LevelBrief, true);
        Time::SetTimeScale(KLWSettings::GetPauseTimeScale());
        // The hold records that the briefing is up, apart from the time scale.
        // ResumeIfNothingHolds reads it, so closing another panel does not restart play behind the
        // briefing.
        Time::SetHold(TimeHold::Briefing, kHeldScale);
        GameManager::Instance().CurrentGameState = GameState::GamePaused;
    }
}

void KLW_GameController::StartTimer(const LevelData& level) {
    // Set even when the timer is off: LevelTime then stays equal to the full length, and
    // RewardAmount sees 100 percent of the time left.
    LevelTime = LevelSeconds(level);
    if (!level.EnableTimer) {
        Show(Interface.GameTimer, false);
        return;
    }
    Show(Interface.GameTimer, true);
    // For 2 minutes and 30 seconds the clock is first written as 02:30, and the immediate tick
    // below takes it to 02:29 if the level has objectives.
    minutes = level.Minutes;
    seconds = level.Seconds;
    currentTime = Clock(minutes, seconds);
    SetText(Interface.TimerText, currentTime);
    // The first tick comes at once, then one per second of game time.
    TimerTick();
    // Registered without a name check of its own; EndRoutine stops it with CancelInvoke when the
    // level is decided.
    InvokeRepeating(
        kLevelTimer, [this] { TimerTick(); }, 1.0f, 1.0f);
}

void KLW_GameController::TimerTick() {
    GameManager& gm = GameManager::Instance();
    // Settings opened during play take no time hold, so this state test is what stops the
    // countdown behind them.
    if (gm.CurrentGameState == GameState::GamePaused || gm.CurrentGameState == GameState::GameLoose)
        return;
    // Counting stops with the last objective, which freezes the time used for the rewards. The
    // step from 0 to -1 is wanted: if the value stayed at 0, the test at the end of this method
    // would act again every second.
    if (LevelTime >= 0 && gm.Objectives >= 1) LevelTime -= 1;
    // 75 gives 1 and 15, shown as 01:15. Division truncates toward zero, so -1 gives 0 and -1, and
    // Clock turns the negative part into 00.
    minutes = LevelTime / 60;
    seconds = LevelTime % 60;
    // Past zero (a survival level with objectives left) the clock stays at 00:00.
    currentTime = Clock(minutes, seconds);
    SetText(Interface.TimerText, currentTime);
    // The last 15 seconds, from 15 down to 1, are shown in red with a countdown sound on each
    // tick.
    if (LevelTime >= 1 && LevelTime <= 15) {
        if (Text* t = Interface.TimerText.Get()) t->color = {1, 0, 0, 1};
        if (KLW_SFXController* sfx = Sound()) sfx->PlaySingleSFX(SoundType::CountDown);
    }
    // Running out of time means opposite things: in survival the player has lasted long enough and
    // an objective is completed, while in a level it is a loss, with reason index 0.
    if (LevelTime == 0 && gm.Objectives >= 1) {
        if (gm.CurrentGameMode == GameMode::SurvivalMode)
            gm.ObjectiveComplete();
        else
            gm.GameLoose(0);
    }
}

void KLW_GameController::ShowNextObjective() {
    LevelData* level = LevelInPlay();
    if (!level) return;
    auto& objectives = level->Objectives;
    // ObjectiveMarkerCount is the number of objectives shown so far and therefore also the index
    // of the next one.
    const int32_t m = ObjectiveMarkerCount;
    const int32_t count = static_cast<int32_t>(objectives.size());
    // Nothing is left to show, so only the last marker is hidden. With three objectives the count
    // is 3 here and index 2 is the one cleared.
    if (m >= count) {
        if (m >= 1 && m <= count)
            Show(objectives[static_cast<size_t>(m - 1)].ObjectiveMarker, false);
        return;
    }
    if (m > 0) Show(objectives[static_cast<size_t>(m - 1)].ObjectiveMarker, false);
    ObjectivesInfo& next = objectives[static_cast<size_t>(m)];
    Show(next.ObjectiveMarker, true);
    SetText(Interface.ObjectiveText, next.Instruction);
    ObjectiveMarkerCount += 1;
    // CompletedObjectives is 0 only before the first objective is finished, so the briefing does
    // not return with later objectives.
    if (EnableBriefing && CompletedObjectives == 0) {
        SetText(Interface.BriefingText, level->LevelBrief);
        Show(Interface.LevelBrief, true);
        Time::SetTimeScale(KLWSettings::GetPauseTimeScale());
        Time::SetHold(TimeHold::Briefing, kHeldScale);
        GameManager::Instance().CurrentGameState = GameState::GamePaused;
    }
}

void KLW_GameController::Start() {
    // The loading screen may be cross-fading into the gameplay music: the menu loop must not
    // cut in, whichever finishes first.
    if (KLW_SFXController* sfx = Sound())
        if (!sfx->IsMusicCurrentOrPending(SoundType::GamePlayMusic))
            sfx->PlayMusicLoop(SoundType::MenusMusic);
    // The ad break runs alongside play: the pause screen pauses and resumes it, and EndRoutine
    // stops it.
    WithTidewell([](::Tidewell& tw) { tw.StartAdBreak(); });
}

// --- players ----------------------------------------------------------------------------------

KLW_GameController::PlayerAttributesGameplay* KLW_GameController::PlayerAt(int k) {
    // Takes a number that counts from 1, like currentPlayer, so 1 returns Players[0]. Anything
    // outside the list gives null, which callers must test.
    if (k < 1 || k > static_cast<int>(Players.size())) return nullptr;
    return &Players[static_cast<size_t>(k - 1)];
}

void KLW_GameController::SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer) {
    PlayerAttributesGameplay* next = PlayerAt(PlayerIndex);
    // Tested before anything is changed, so a bad number leaves the player and the controls as
    // they were.
    if (!next) {
        Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
        return;
    }
    // Hidden before the new one is shown; if both are the same object it still ends up active.
    if (MainPlayer && DisableCurrentPlayer) MainPlayer->SetActive(false);
    for (PlayerAttributesGameplay& p : Players) SetControls(p.PlayerControls, false);
    // The controls shown are those of the player in play, which this call does not change.
    if (PlayerAttributesGameplay* playing = PlayerAt(currentPlayer)) {
        Show(playing->PlayerObject, true);
        SetControls(playing->PlayerControls, true);
    }
    MainPlayer = next->PlayerObject;
    Show(MainPlayer, true);
}

bool KLW_GameController::IsSurvivalMode() const {
    // Any mode other than LevelMode counts as survival here.
    return GameManager::Instance().CurrentGameMode != GameMode::LevelMode;
}

KLW_GameController::LevelData* KLW_GameController::LevelInPlay() {
    // The mode is read on each call, and SetUp may change it between two steps, so fetch the level
    // again instead of keeping the pointer. It points into this controller's own data; null means
    // the number is out of range.
    if (GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode) return &SurvivalLevel;
    if (currentLevel < 1 || currentLevel > static_cast<int32_t>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

// --- pause, briefing, settings ----------------------------------------------------------------

KLW_SFXController* KLW_GameController::Sound() {
    // Null when the manager reports no sound controller, so every caller tests the result and the
    // scene simply plays silent.
    return GameManager::IsSFXControllerAvailable() ? KLW_SFXController::Instance() : nullptr;
}

void KLW_GameController::ButtonSound() {
    if (KLW_SFXController* sfx = Sound()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

void KLW_GameController::PauseGame() {
    // Over an end panel there is nothing left to pause; a second tap changes nothing.
    if (GameManager::Instance().LevelEnded() || Time::IsHeld(TimeHold::PauseScreen)) return;
    ButtonSound();
    ShowAd(AdType::Interstitial, PlacementNames::PauseScreen);
    ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle);
    WithTidewell([](::Tidewell& tw) { tw.PauseAdBreak(); });
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
    Show(Interface.PauseScreen, true);
    PauseMusic();
    Time::SetTimeScale(KLWSettings::GetPauseTimeScale());
    // This hold is what makes a second tap return early above, and what keeps a closing settings
    // panel from resuming play.
    Time::SetHold(TimeHold::PauseScreen, kHeldScale);
}

void KLW_GameController::ResumeGame() {
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    // Released before ResumeIfNothingHolds runs, which would otherwise find this screen's own hold
    // and keep the game paused.
    Time::ReleaseHold(TimeHold::PauseScreen);
    ButtonSound();
    WithTidewell([](::Tidewell& tw) {
        tw.HideAd(AdType::MediumRectangle);
        tw.ResumeAdBreak();
    });
    ResumeIfNothingHolds();
    Show(Interface.PauseScreen, false);
}

void KLW_GameController::HideLevelBrief() {
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    Time::ReleaseHold(TimeHold::Briefing);
    ButtonSound();
    // If the pause screen is also up, its hold remains and the state stays paused; play resumes
    // when that screen closes.
    ResumeIfNothingHolds();
    Show(Interface.LevelBrief, false);
}

void KLW_GameController::PauseMusic() {
    if (KLW_SFXController* sfx = Sound()) sfx->PauseMusicLoop();
    // Remembers that a resume is owed. Opening settings from the pause screen pauses twice, yet
    // the one flag leads to a single resume.
    musicPaused_ = true;
}

void KLW_GameController::ResumeIfNothingHolds() {
    // A decided level stays decided, and a briefing or pause screen still up keeps play held.
    GameManager& gm = GameManager::Instance();
    // Without this, closing a panel after a win or loss would overwrite the final state with
    // GameResumed.
    if (gm.LevelEnded()) return;
    if (Time::IsHeld(TimeHold::PauseScreen) || Time::IsHeld(TimeHold::Briefing)) {
        gm.CurrentGameState = GameState::GamePaused;
        return;
    }
    gm.CurrentGameState = GameState::GameResumed;
    // A briefing does not pause the music, so closing one alone has nothing to resume.
    if (!musicPaused_) return;
    musicPaused_ = false;
    if (KLW_SFXController* sfx = Sound()) sfx->ResumMusicLoop();
}

void KLW_GameController::ReleaseHolds() {
    // OnDestroy also comes through here, possibly with no current world, and then the time holds
    // are left alone.
    if (!World::HasCurrent()) return;
    Time::ReleaseHold(TimeHold::PauseScreen);
    Time::ReleaseHold(TimeHold::Briefing);
}

void KLW_GameController::OpenSettings() {
    KLW_GameSettings* panel = KLW_GameSettings::Instance();
    if (!panel) {
        SharedUtils::ShowMessage_KLW(
            "KLW_GameSettings is not present in the scene or it is disabled: OpenSettings()");
        return;
    }
    PauseMusic();
    // No hold is taken for settings. On closing, play resumes only if neither the pause screen nor
    // the briefing is still holding it.
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
    // Once per controller: every close resumes the music once.
    if (!settingsHandlerAdded_) {
        KLW_GameSettings::OnGameSettingsClosed.Add(this, &KLW_GameController::OnSettingsClosed);
        settingsHandlerAdded_ = true;
    }
    panel->OpenSettings(true);
}

void KLW_GameController::OnSettingsClosed() {
    ResumeIfNothingHolds();
}

// --- level end --------------------------------------------------------------------------------

void KLW_GameController::CheckLevelStatus(int ReasonIndex) {
    // A decided level is final: later reports are only logged, so rewards and end panels cannot
    // come twice.
    if (levelEnded_) {
        Log::Warning("Level already ended !");
        return;
    }
    GameManager& gm = GameManager::Instance();
    LevelData* level = LevelInPlay();
    if (CompletedObjectives != TotalObjectives) {
        // The count of completed objectives doubles as the index of the current one, so the event
        // is raised before the increment: with 2 done, index 2 is the third objective.
        if (level && CompletedObjectives >= 0 &&
            CompletedObjectives < static_cast<int32_t>(level->Objectives.size()))
            level->Objectives[static_cast<size_t>(CompletedObjectives)]
                .OnObjectiveComplete->Invoke();
        CompletedObjectives += 1;
    }
    auto nextObjective = [&] {
        if (level && !level->Objectives.empty())
            ShowNextObjective();
        else
            Log::Warning("No Objectives have been defined in the inspector !");
    };
    if (gm.CurrentGameState == GameState::GameLoose) {
        levelEnded_ = true;
        if (EnableReason) ShowReason(ReasonIndex);
        if (KLW_SFXController* sfx = Sound()) {
            sfx->StopMusicLoop();
            sfx->PlaySingleSFX(SoundType::LevelFailed);
        }
        StartCoroutine(EndRoutine(true));
        return;
    }
    // The manager's count decides the outcome: 1 or more goes on to the next objective, 0 wins the
    // level, and a negative count decides nothing.
    if (gm.Objectives >= 1) {
        RemainingObjectives = gm.Objectives;
        nextObjective();
        return;
    }
    if (gm.Objectives < 0) return;
    levelEnded_ = true;
    RemainingObjectives = 0;
    // With the last objective already on show this reveals no other; it only hides that
    // objective's marker.
    nextObjective();
    // Must precede the end routine, whose first step writes the save data and with it the coins
    // and gems added here.
    if (level && level->EnableRewards) GiveRewards();
    if (KLW_SFXController* sfx = Sound()) {
        sfx->StopMusicLoop();
        sfx->PlaySingleSFX(SoundType::LevelComplete);
    }
    StartCoroutine(EndRoutine(false));
}

void KLW_GameController::ShowReason(int reasonIndex) {
    // The index counts from 0. An unknown one is logged and the panel stays hidden, while the rest
    // of the loss goes on.
    if (reasonIndex < 0 || reasonIndex >= static_cast<int>(Reasons.size())) {
        Log::Error("Game over reason for index " + std::to_string(reasonIndex) +
                   " does not exist !");
        return;
    }
    const GameOverReason& r = Reasons[static_cast<size_t>(reasonIndex)];
    if (Image* icon = Interface.ReasonIcon.Get()) icon->sprite = r.Icon;
    SetText(Interface.ReasonText, r.Reason);
    Show(Interface.ReasonPanel, true);
}

Routine KLW_GameController::EndRoutine(bool lost) {
    // Stops the repeating timer tick, so the clock does not run on through the waits below.
    CancelInvoke();
    PlacementNames placement;
    if (lost) {
        co_await WaitSeconds(GameLooseDelay);
        Show(Interface.LevelFailed, true);
        co_await WaitSeconds(1.0f);
        placement = PlacementNames::LevelFailed;
    } else {
        // Saved before the first wait, because leaving the scene stops this coroutine and a player
        // who taps early would lose the progress.
        RaiseLevelProgress();
        co_await WaitSeconds(GameWinDelay);
        // The last playable level shows the game-complete panel instead of the usual one: with 10
        // playable levels, that is after level 10.
        Show(PlayableLevels == currentLevel ? Interface.GameComplete : Interface.LevelComplete,
             true);
        co_await WaitSeconds(1.0f);
        placement = PlacementNames::LevelComplete;
    }
    ShowAd(AdType::Interstitial, placement);
    WithTidewell([](::Tidewell& tw) { tw.StopAdBreak(); });
    if (GameManager::Instance().CurrentGameMode == GameMode::LevelMode) {
        const LevelData* level = LevelInPlay();
        Show(Interface.RewardsPanel, level && level->EnableRewards && !lost);
        co_await WaitSeconds(0.5f);
    } else {
        Show(Interface.GameComplete, false);
        Show(Interface.LevelComplete, true);
        co_await WaitSeconds(1.0f);
        ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
        WithTidewell([](::Tidewell& tw) { tw.StopAdBreak(); });
        Show(Interface.RewardsPanel, SurvivalLevel.EnableRewards);
        co_await WaitSeconds(0.5f);
    }
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
}

void KLW_GameController::RaiseLevelProgress() {
    // Advances only when the level won is the one the save has reached: with 4 saved, winning 4
    // stores 5, but replaying 2 leaves 4.
    if (SaveData* data = SaveData::Instance.get())
        if (currentLevel == data->Level) data->Level = SaturatingAdd(currentLevel, 1);
    // Saved even when the level number did not move, since a replay may have earned coins or gems.
    KLW_SaveSystem::SaveProgress();
}

void KLW_GameController::GiveRewards() {
    LevelData* level = LevelInPlay();
    if (!level) return;
    if (level->LevelRewards.empty()) {
        if (level == &SurvivalLevel)
            Log::Error("No rewards have been defined in the inspector for Survival Level !");
        else
            Log::Error("No rewards have been defined in the inspector for Level: " +
                       std::to_string(currentLevel) + " !");
        return;
    }
    SaveData* data = SaveData::Instance.get();
    for (size_t i = 0; i < level->LevelRewards.size(); ++i) {
        const int32_t amount = RewardAmount(*level, i);
        const std::string index = std::to_string(i);
        // Rewards and text widgets are matched by index. A missing widget costs only the display;
        // the amount is still credited below.
        if (i < Interface.RewardsText.size() && Interface.RewardsText[i])
            Interface.RewardsText[i]->text = std::to_string(amount);
        else
            Log::Error("No RewardsText has been assigned for Reward # " + index + " !");
        const CurrencyTypes type = level->LevelRewards[i].RewardType;
        // Saved with the level progress of the end routine.
        if (data && type == CurrencyTypes::Coins) data->Coins = SaturatingAdd(data->Coins, amount);
        if (data && type == CurrencyTypes::Gems) data->Gems = SaturatingAdd(data->Gems, amount);
        Log::Info("Reward # " + index + "-> " + std::to_string(amount) + " " +
                  ZelvikGames::Shared::ToString(type));
    }
}

int32_t KLW_GameController::RewardAmount(const LevelData& level, size_t index) {
    // The share of time left is taken as a whole percentage: 45 of 120 seconds is 37.5, cut to 37.
    // Brackets such as 0 to 49 and 50 to 100 therefore leave no gap, as 49.6 counts as 49.
    const int32_t total = LevelSeconds(level);
    // A level of no length counts as fully left, as a level with its timer off does.
    double percent =
        total == 0 ? 100.0 : static_cast<double>(LevelTime) * 100.0 / static_cast<double>(total);
    percent = std::trunc(percent);
    // Clamped before the conversion below, because converting a NaN or an out-of-range double to
    // an integer is undefined. The negated test is true for NaN, where a plain less-than would be
    // false.
    if (!(percent >= -1e9)) percent = -1e9;  // also NaN
    if (percent > 1e9) percent = 1e9;
    TimePerct = static_cast<float>(percent);
    const int32_t whole = static_cast<int32_t>(percent);
    // The loop does not stop at a match, so the last fitting bracket wins: with 0 to 50 followed
    // by 50 to 100, exactly 50 percent takes the second.
    for (const auto& bracket : level.LevelRewards[index].RewardConditions)
        if (bracket.MinMaxTime.x <= static_cast<float>(whole) &&
            static_cast<float>(whole) <= bracket.MinMaxTime.y)
            reward = bracket.RewardAmount;
    return reward;
}

// --- navigation -------------------------------------------------------------------------------

bool KLW_GameController::BeginSceneChange() {
    // Succeeds once per controller. Later taps get false, so a fade already under way is not
    // started again.
    if (StartLoadNextScene) return false;
    // Ends a running end routine, so its panels and ads do not appear during the change of scene.
    StopAllCoroutines();
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    // Released with the time scale reset, so the next scene does not begin frozen by a panel of
    // this one.
    ReleaseHolds();
    ButtonSound();
    StartLoadNextScene = true;
    return true;
}

void KLW_GameController::GoTo(Scenes scene) {
    std::string name = ToString(scene);
    if (EnableLoadingScreen) {
        // The loading screen is loaded in place of the target, which is left with the manager as
        // the scene to load next.
        GameManager::Instance().NextSceneToLoad = scene;
        name = ToString(Scenes::LoadingScreen);
    }
    if (FadeSystem* fade = FadeSystem::Instance())
        fade->LoadScene(name);
    else
        SceneManager::LoadScene(name);
}

void KLW_GameController::LoadCurrentLevel() {
    if (!BeginSceneChange()) return;
    if (EnableLoadingScreen) {
        GoTo(CurrentScene);
        return;
    }
    // Without a loading screen the active scene is reloaded by its own name. The manager still
    // holds the level number, and SetUp picks it up again.
    const std::string active = SceneManager::GetActiveScene().name();
    if (FadeSystem* fade = FadeSystem::Instance())
        fade->LoadScene(active);
    else
        SceneManager::LoadScene(active);
}

void KLW_GameController::LoadNextLevel() {
    ShowAd(AdType::Interstitial, PlacementNames::RevivePlayer);
    if (!BeginSceneChange()) return;
    GameManager& gm = GameManager::Instance();
    // Tells the next ChooseLevel that the session did not begin in the gameplay scene, so it takes
    // the manager's level instead of StartLevel, and that level's own primary player.
    gm.SessionStartScene = Scenes::LoadingScreen;
    if (gm.CurrentGameMode == GameMode::LevelMode && currentLevel != PlayableLevels) {
        // Raised only after BeginSceneChange has succeeded, so a double tap on level 3 leads to
        // level 4 and not 5. Survival and the last playable level go back to the previous scene
        // instead.
        gm.CurrentLevel = SaturatingAdd(gm.CurrentLevel, 1);
        GoTo(NextScene);
    } else {
        GoTo(PreviousScene);
    }
}

void KLW_GameController::LoadPreviousLevel() {
    if (!BeginSceneChange()) return;
    // Leaves the manager's level and session start scene as they are.
    GoTo(PreviousScene);
}

}  // namespace ZelvikGames::Kilnworks
