/*
 * Runs KLW_GameController through whole levels in a gameplay scene built in code, and checks level
 * and player choice, timer, pausing, music, rewards, verdicts and navigation. Most tests fill
 * GameManager first, then call Enter, which registers a builder for the gameplay scene, loads it
 * and finds the new controller. From there a test acts as a player or the game would, through
 * button taps or reports to GameManager, and reads the results from the interface, the log and
 * SaveData. Frames are stepped by hand, so a wait is either in game time, which a pause stops, or
 * in real time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"
#include "tidewell/core/tidewell_events.h"

using namespace engine;
using namespace ZelvikGames::Kilnworks;
namespace Records = ZelvikInteractive::Kilnworks::Controllers;
using ZelvikGames::Shared::PlacementNames;
using ZelvikInteractive::Kilnworks::Generic::CurrencyTypes;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::GameState;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

// A widget object under `parent` covering `size` pixels at `pos` from the parent's centre.
GameObject* Widget(const std::string& name, Transform* parent, glm::vec2 pos = {0, 0},
                   glm::vec2 size = {200, 80}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(parent, false);
    auto& rt = RectTransform::Require(*go);
    // With both anchors and the pivot at one point, the position is an offset from the parent's
    // centre and sizeDelta is the full size. With anchors apart, sizeDelta would be added to the
    // parent's own extent instead.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

Text* TextWidget(const std::string& name, Transform* parent) {
    // Texts sit at their parent's centre at 200 by 80, the very place and size of the Resume
    // button, and are made after its panel. If they caught taps they would take the ones meant for
    // that button.
    return Widget(name, parent)->AddComponent<Text>([](Text& t) { t.raycastTarget = false; });
}

// The gameplay scene the tests enter: a controller with every panel and text, two players,
// three levels of 100 s (level 2 starts with the second player) and a survival level, each with
// its spawn point under its own holder, one objective with a marker, and three coin brackets.
struct FlowScene {
    struct Buttons {
        Handle<Button> pause, resume, start, next, retry, back, settings;
    };
    // Build runs inside the scene callback and can't return anything to the test, so it leaves the
    // buttons here. Each build overwrites them, so after a reload they belong to the newest scene.
    static inline Buttons buttons;

    static Button* AddButton(const std::string& name, Transform* parent, glm::vec2 pos,
                             KLW_GameController* gc, void (KLW_GameController::*op)()) {
        GameObject* go = Widget(name, parent, pos);
        // The image is the surface the pointer hits; without a graphic the button would never get
        // the tap.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener(gc, op);
        return b;
    }

    // `primary` is the 0-based index of the level's own player, and `brackets` takes the first so
    // many of the three coin brackets, so it must lie between 0 and 3.
    static Records::LevelData Level(const std::string& name, int primary, int brackets = 3) {
        Records::LevelData l;
        l.LevelName = name;
        l.LevelObject = GameObject::Create(name);
        l.LevelBrief = name + " briefing";
        // The spawn point hangs under a holder apart from the level object, so a test can see the
        // holder go while the level itself stays.
        GameObject* holder = GameObject::Create(name + " Spawn");
        GameObject* point = GameObject::Create("Spawn Point");
        point->transform().SetParent(&holder->transform(), false);
        // The x position tells which level placed a player: index 0 gives 10, index 1 gives 20.
        point->transform().SetPosition({10.0f * static_cast<float>(primary + 1), 0, 5});
        l.PrimaryPlayer = {primary, &point->transform()};
        Records::ObjectivesInfo o;
        o.Instruction = "Reach the gate";
        o.ObjectiveMarker = GameObject::Create(name + " Marker");
        l.Objectives.push_back(o);
        // One minute and 40 seconds make 100 s, so the seconds left are also the percentage left:
        // 40 s is 40 %.
        l.Minutes = 1;
        l.Seconds = 40;
        l.EnableRewards = true;
        Records::RewardData coins;
        coins.RewardType = CurrencyTypes::Coins;
        // Each entry is a range of whole percentages, both ends included, and its amount. 30 and
        // 31 may adjoin without a gap rule because the percentage compared is whole; a value such
        // as 30.5 would lie in no bracket.
        const std::vector<Records::RewardInfo> all{{{0, 30}, 10}, {{31, 60}, 20}, {{61, 100}, 30}};
        coins.RewardConditions.assign(all.begin(), all.begin() + brackets);
        l.LevelRewards.push_back(coins);
        return l;
    }

    static void Build(const std::function<void(KLW_GameController&)>& configure) {
        GameObject* canvas = GameObject::Create("UI");
        canvas->AddComponent<Canvas>();
        RectTransform::Require(*canvas).Stretch();
        Transform* ui = &canvas->transform();

        GameObject* go = GameObject::Create("Game Controller");
        go->SetTag(GameManager::kGameControllerTag);
        KLW_GameController* gc = go->AddComponent<KLW_GameController>();
        Records::GamePlayUI& kit = gc->Interface;
        // The panels are full-screen but carry no graphic, so an open one takes no taps from what
        // lies under it. That lets a test press Pause while the briefing is showing.
        for (auto* panel : {&kit.PauseScreen, &kit.LevelBrief, &kit.LevelComplete, &kit.LevelFailed,
                            &kit.GameComplete, &kit.RewardsPanel, &kit.ReasonPanel, &kit.GameTimer})
            *panel = Widget("Panel", ui, {0, 0}, {1920, 1080});
        kit.PauseScreen->SetName("Pause Screen");
        kit.LevelBrief->SetName("Level Brief");
        kit.LevelComplete->SetName("Level Complete");
        // There are two texts on purpose: the test with three rewards needs the third to have
        // none.
        kit.RewardsText = {TextWidget("Reward 1", ui), TextWidget("Reward 2", ui)};
        kit.ReasonIcon = Widget("Reason Icon", ui)->AddComponent<Image>([](Image& i) {
            i.raycastTarget = false;
        });
        kit.ReasonText = TextWidget("Reason Text", ui);
        kit.TimerText = TextWidget("Timer Text", ui);
        kit.BriefingText = TextWidget("Briefing Text", ui);
        // The text gets a parent of its own because the controller switches that parent off in
        // survival mode. Placed straight under the UI root, it would take the whole interface with
        // it.
        kit.ObjectiveText = TextWidget("Objective Text", &Widget("Objective", ui)->transform());

        buttons.pause = AddButton("Pause", ui, {-700, 400}, gc, &KLW_GameController::PauseGame);
        buttons.settings =
            AddButton("Settings", ui, {700, 400}, gc, &KLW_GameController::OpenSettings);
        // Resume and Start are children of their panels, so they can be tapped only while that
        // panel is active. A list of presses therefore has to open the panel before it uses the
        // button.
        buttons.resume = AddButton("Resume", &kit.PauseScreen->transform(), {0, 0}, gc,
                                   &KLW_GameController::ResumeGame);
        buttons.start = AddButton("Start", &kit.LevelBrief->transform(), {0, -200}, gc,
                                  &KLW_GameController::HideLevelBrief);
        Transform* won = &kit.LevelComplete->transform();
        buttons.next = AddButton("Next", won, {-300, -300}, gc, &KLW_GameController::LoadNextLevel);
        buttons.retry =
            AddButton("Retry", won, {0, -300}, gc, &KLW_GameController::LoadCurrentLevel);
        buttons.back =
            AddButton("Back", won, {300, -300}, gc, &KLW_GameController::LoadPreviousLevel);

        for (int i = 1; i <= 2; ++i) {
            // Names count from 1 while the list counts from 0: "Pilot 1" is Players[0]. The alpha
            // of each CanvasGroup later shows whose controls are on.
            GameObject* pilot = GameObject::Create("Pilot " + std::to_string(i));
            auto* controls =
                Widget("Controls " + std::to_string(i), ui)->AddComponent<CanvasGroup>();
            gc->Players.push_back({pilot, controls});
        }
        gc->Levels = {Level("Level 1", 0), Level("Level 2", 1), Level("Level 3", 0)};
        gc->SurvivalLevel = Level("Survival", 0);
        // Only reason 0 exists, so a loss reported with any other index has no text to show.
        gc->Reasons = {{nullptr, "Out of time"}};
        gc->EnableReason = true;
        gc->StartLevel = 1;
        gc->PreviousScene = Scenes::MainMenu;
        gc->NextScene = Scenes::GamePlay;
        gc->GameWinDelay = 2;
        gc->GameLooseDelay = 1;
        // Runs last, so a test edits or replaces a complete default set-up. The check is needed
        // because Enter passes an empty function by default, and calling that would throw.
        if (configure) configure(*gc);
    }
};

class GameControllerTest : public KitTest {
  protected:
    GameManager& gm() { return GameManager::Instance(); }

    // Enters the gameplay scene as a scene change does, after `configure` set its data.
    void Enter(std::function<void(KLW_GameController&)> configure = {}) {
        // `configure` is captured by value because the scene can be built again after Enter has
        // returned, as when Next reloads it. Whatever it holds by reference must live as long as
        // the test may change scenes.
        SceneManager::Register(ToString(Scenes::GamePlay),
                               [configure] { FlowScene::Build(configure); });
        EnterScene(ToString(Scenes::GamePlay));
        gc = FindObjectOfType<KLW_GameController>();
        ASSERT_NE(gc, nullptr);
    }

    // A tap on a button through the pointer path, once the start-up fade has gone.
    void Press(const Handle<Button>& b) {
        ASSERT_TRUE(b);
        // Waits on unscaled time because game time stands still under a briefing or a pause, and a
        // wait on it would not end there. Later presses in the same test find the time already
        // past.
        RunUntil([] { return engine::Time::unscaledTime() > 1.1; });
        EventSystem::current().Click(RectTransform::Of(b->gameObject())->worldRect().center());
        RunFrames(1);
    }

    // Asks for the whole hierarchy, so a panel under an inactive parent counts as hidden, and so
    // does a handle with no object.
    static bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

    int Count(LogLevel level, const std::string& text) {
        int n = 0;
        // Compares whole messages, unlike a search for a part of one, so the count is exact. The
        // combined test adds 0 or 1 for each line.
        for (const auto& line : log.Lines()) n += line.level == level && line.message == text;
        return n;
    }

    // Game seconds, whatever the time scale.
    void RunGameSeconds(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from costing one frame
        // more. Game time must be moving: at time scale 0 the end is never reached, so waits
        // during a pause use RunFor.
        const double end = Time::time() + seconds;
        RunUntil([end] { return Time::time() >= end - 1e-4; });
    }

    FlowScene::Buttons& buttons = FlowScene::buttons;
    // Belongs to the loaded scene, so it has to be looked up again after a scene change.
    KLW_GameController* gc = nullptr;
};

// --- set-up -----------------------------------------------------------------------------------

struct Choice {
    const char* name;
    Scenes from;
    // The first two go into GameManager as a menu would leave them, the third into the controller
    // as the scene's own setting. The level counts from 1, and so does the player.
    int managerLevel, managerPlayer, startLevel;
    int level, player;  // chosen, 1-based
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes. It has to stay in the same namespace as the struct; the other
// case types below do the same.
void PrintTo(const Choice& c, std::ostream* os) {
    *os << c.name;
}

class LevelChoiceTest : public GameControllerTest, public ::testing::WithParamInterface<Choice> {};

// The menus' choice, or the scene's own start level when opened directly; the player is the
// level's primary one except after the player selection. Level 2 starts with the second player.
TEST_P(LevelChoiceTest, PlaysTheChosenLevelWithItsPlayer) {
    const Choice& c = GetParam();
    // GameManager must be filled before Enter, because the controller has made its choice by the
    // time Enter returns.
    gm().SessionStartScene = c.from;
    gm().CurrentLevel = c.managerLevel;
    gm().CurrentPlayer = c.managerPlayer;
    Enter([&](KLW_GameController& g) { g.StartLevel = c.startLevel; });
    EXPECT_EQ(gc->CurrentLevel(), c.level);
    EXPECT_EQ(gc->CurrentPlayer(), c.player);
    // The chosen level is written back to both sources. In the MainMenu case StartLevel goes from
    // 1 to 2; in StartLevelZero the manager's 2 and the scene's 0 both become 1.
    EXPECT_EQ(gc->StartLevel, c.level);
    EXPECT_EQ(gm().CurrentLevel, c.level);
    // Gives removals asked for during set-up a frame to take effect before objects are looked up
    // by name.
    RunFrames(1);
    // Only the chosen level's content stays; every spawn holder is gone.
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "Level " + std::to_string(k);
        EXPECT_EQ(GameObject::Find(name) != nullptr, k == c.level) << name;
        EXPECT_EQ(GameObject::Find(name + " Spawn"), nullptr);
    }
    // The player in play stands at the level's spawn point with its controls shown.
    GameObject* pilot = GameObject::Find("Pilot " + std::to_string(c.player));
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(pilot->activeSelf());
    // The spawn point follows the level, not the player in play. In the PlayerSelection case
    // player 1 plays level 2 and stands at x = 20, the point set for player 2.
    const int primary = c.level == 2 ? 1 : 0;
    EXPECT_FLOAT_EQ(pilot->transform().position().x, 10.0f * static_cast<float>(primary + 1));
    EXPECT_FLOAT_EQ(gc->Players[static_cast<size_t>(c.player - 1)].PlayerControls->alpha, 1.0f);
    // 2 - player is the index of the other player: 1 for player 1, 0 for player 2.
    EXPECT_FLOAT_EQ(gc->Players[static_cast<size_t>(2 - c.player)].PlayerControls->alpha, 0.0f);
}

// The manager's level and the scene's start level differ in each row, which shows where the choice
// came from. Splash holds level 2 and player 1 against start level 3, and plays level 2 with that
// level's own player 2. OpenedDirectly ignores the manager's level 1 and plays start level 2.
// Levels 7 and 0 both fall back to 1.
INSTANTIATE_TEST_SUITE_P(
    FromEachScene, LevelChoiceTest,
    ::testing::Values(Choice{"Splash", Scenes::SplashScreen, 2, 1, 3, 2, 2},
                      Choice{"Loading", Scenes::LoadingScreen, 3, 2, 1, 3, 1},
                      Choice{"MainMenu", Scenes::MainMenu, 2, 1, 1, 2, 2},
                      Choice{"LevelSelection", Scenes::LevelSelection, 1, 2, 3, 1, 1},
                      Choice{"PlayerSelection", Scenes::PlayerSelection, 2, 1, 3, 2, 1},
                      Choice{"OpenedDirectly", Scenes::GamePlay, 1, 1, 2, 2, 2},
                      Choice{"LevelOutOfRange", Scenes::MainMenu, 7, 1, 1, 1, 1},
                      Choice{"StartLevelZero", Scenes::GamePlay, 2, 1, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, ALevelOutOfRangeIsReportedAndLevelOnePlays) {
    gm().SessionStartScene = Scenes::LevelSelection;
    gm().CurrentLevel = 9;
    Enter();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level->9 has not been defined in the inspector !"));
    EXPECT_EQ(gc->CurrentLevel(), 1);
}

// Opened directly, the scene's mode takes over after the players were placed in the old one.
TEST_F(GameControllerTest, OpenedDirectlyTheScenesModeApplies) {
    // This start scene marks the gameplay scene as opened directly, which is what lets its
    // ModeType replace the manager's mode.
    gm().SessionStartScene = Scenes::GamePlay;
    Enter([](KLW_GameController& g) { g.ModeType = GameMode::SurvivalMode; });
    EXPECT_EQ(gm().CurrentGameMode, GameMode::SurvivalMode);
    RunFrames(1);
    // Spawned for level 1 (level mode was held), then the survival level shown alone.
    EXPECT_FLOAT_EQ(GameObject::Find("Pilot 1")->transform().position().x, 10.0f);
    EXPECT_NE(GameObject::Find("Survival"), nullptr);
    EXPECT_EQ(GameObject::Find("Level 1"), nullptr);
    // Build switched reasons on, so this shows the controller switching them off for survival.
    EXPECT_FALSE(gc->EnableReason);
    EXPECT_FALSE(gc->Interface.ObjectiveText->transform().parent()->gameObject().activeSelf());
}

// Missing scene data is reported and skipped; the level still plays with what is set.
TEST_F(GameControllerTest, MissingSceneDataIsReportedAndSkipped) {
    Enter([](KLW_GameController& g) {
        Records::LevelData& l = g.Levels[0];
        l.PrimaryPlayer.SpawnPoint = nullptr;
        g.Levels[1].LevelObject = nullptr;
        l.Items.push_back({nullptr, nullptr});
        l.Items.push_back({GameObject::Create("Crate"), nullptr});
        l.Objectives[0].ObjectiveMarker = nullptr;
        l.Objectives[0].Instruction.clear();
        l.EnableSecondaryPlayers = true;
        // One entry for each outcome: index 0 is already the level's primary player, index 1 is
        // valid but has no spawn point, and index 5 is past the two players in the list.
        l.SecondaryPlayers = {{0, nullptr}, {1, nullptr}, {5, nullptr}};
        g.Interface.TimerText = nullptr;
    });
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Please write insctruction for Level->1 Objective->1 in the inspector !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Secondary player at Index->0 already specified as primary !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Player at Index->5 has not been assigned in the inspector !"));
    // An objective without marker or instruction still counts, so one report is enough to end the
    // level.
    EXPECT_EQ(gm().Objectives, 1);
    gm().ObjectiveComplete();
    EXPECT_TRUE(gc->LevelEnded());
}

TEST_F(GameControllerTest, NoLevelsSkipsEveryLevelStep) {
    Enter([](KLW_GameController& g) { g.Levels.clear(); });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You have not defined any levels in the editor!"));
    RunFrames(2);
    // Nothing was chosen, so a report later indexes no level; the level still ends.
    gm().ObjectiveComplete();
    // Three seconds outlast the 2 s GameWinDelay, after which the panel shows.
    RunFor(3);
    EXPECT_TRUE(Shown(gc->Interface.LevelComplete));
}

struct PlayerCase {
    const char* name;
    int player;
};
class PlayerIndexTest : public GameControllerTest,
                        public ::testing::WithParamInterface<PlayerCase> {};

// A chosen player outside the list is reported; a switch outside it changes nothing.
TEST_P(PlayerIndexTest, AnOutOfRangePlayerIsOnlyReported) {
    const int player = GetParam().player;
    // Only after the player selection is the manager's player kept. From another menu the level's
    // primary player would replace it and the bad number would never be used.
    gm().SessionStartScene = Scenes::PlayerSelection;
    gm().CurrentPlayer = player;
    Enter();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Player->" + std::to_string(player) +
                                                  " has not been assigned in the inspector !"));
    for (const auto& p : gc->Players) EXPECT_FLOAT_EQ(p.PlayerControls->alpha, 0.0f);
    gc->SwitchPlayer(player, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Player at index-> " + std::to_string(player) + " does not exist !"));
    for (const auto& p : gc->Players) EXPECT_FLOAT_EQ(p.PlayerControls->alpha, 0.0f);
    // A valid switch shows that object; the player in play stays out of range, so no controls.
    gc->SwitchPlayer(2, false);
    EXPECT_TRUE(GameObject::Find("Pilot 2")->activeSelf());
    for (const auto& p : gc->Players) EXPECT_FLOAT_EQ(p.PlayerControls->alpha, 0.0f);
}

// Zero and three are the nearest values on either side of the valid 1 and 2.
INSTANTIATE_TEST_SUITE_P(OutOfRange, PlayerIndexTest,
                         ::testing::Values(PlayerCase{"Zero", 0}, PlayerCase{"Negative", -2},
                                           PlayerCase{"PastTheEnd", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- timer ------------------------------------------------------------------------------------

TEST_F(GameControllerTest, LevelTimerCountsDownTurnsRedAndLosesAtZero) {
    Enter([](KLW_GameController& g) {
        for (auto& l : g.Levels) {
            l.EnableTimer = true;
            l.Minutes = 0;
            // From 18 the tick on entry leaves 17, and those at 1 s and 2 s leave 15, where the
            // text is already red.
            l.Seconds = 18;
        }
    });
    Text* timer = gc->Interface.TimerText.Get();
    EXPECT_TRUE(Shown(gc->Interface.GameTimer));
    EXPECT_EQ(timer->text, "00:17");  // the first tick comes at once
    RunGameSeconds(2.1);
    EXPECT_EQ(timer->text, "00:15");
    EXPECT_EQ(timer->color, glm::vec4(1, 0, 0, 1));
    // Paused, the clock stands still.
    Press(buttons.pause);
    const std::string paused = timer->text;
    // Real seconds are used here, as game time does not move during a pause.
    RunFor(5);
    EXPECT_EQ(timer->text, paused);
    Press(buttons.resume);
    // 15 s are left on the clock, so 16 take it to zero with one second to spare.
    RunGameSeconds(16);
    EXPECT_EQ(timer->text, "00:00");
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    EXPECT_EQ(gc->Interface.ReasonText->text, "Out of time");
}

// In survival the time running out completes an objective; with objectives left the clock
// stays at 00:00 instead of going below.
TEST_F(GameControllerTest, SurvivalTimeOutCompletesAnObjectiveAndTheClockStopsAtZero) {
    // Coming from a menu, the manager's survival mode is kept. With the gameplay scene as start,
    // the scene's own mode would overwrite it.
    gm().SessionStartScene = Scenes::MainMenu;
    gm().CurrentGameMode = GameMode::SurvivalMode;
    Enter([](KLW_GameController& g) {
        g.SurvivalLevel.EnableTimer = true;
        g.SurvivalLevel.Minutes = 0;
        g.SurvivalLevel.Seconds = 3;
        // The second objective keeps the level going when the time runs out: one of two is
        // completed, and the clock is then watched for about two seconds past its 3 s.
        g.SurvivalLevel.Objectives.push_back(g.SurvivalLevel.Objectives[0]);
    });
    EXPECT_EQ(gm().Objectives, 2);
    RunGameSeconds(5);
    EXPECT_EQ(gm().Objectives, 1);
    EXPECT_FALSE(gc->LevelEnded());
    EXPECT_EQ(gc->Interface.TimerText->text, "00:00");
}

// --- pause, briefing --------------------------------------------------------------------------

struct PauseStep {
    const char* name;
    std::vector<const char*> presses;  // "pause", "resume", "start"
    GameState state;
    float timeScale;
    bool pauseShown, briefShown;
};
void PrintTo(const PauseStep& s, std::ostream* os) {
    *os << s.name;
}

class PauseOrderTest : public GameControllerTest,
                       public ::testing::WithParamInterface<PauseStep> {};

TEST_P(PauseOrderTest, TheLastPressDecidesTheState) {
    const PauseStep& s = GetParam();
    Enter([](KLW_GameController& g) { g.EnableBriefing = true; });
    EXPECT_TRUE(Shown(gc->Interface.LevelBrief));
    EXPECT_EQ(gc->Interface.BriefingText->text, "Level 1 briefing");
    // The briefing writes the pause scale and holds play still.
    EXPECT_FLOAT_EQ(Time::setTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    for (const char* p : s.presses) {
        // A std::string is needed for the comparisons below, since == on two char pointers
        // compares addresses. A word other than "pause" or "resume" presses Start.
        const std::string press = p;
        Press(press == "pause"    ? buttons.pause
              : press == "resume" ? buttons.resume
                                  : buttons.start);
    }
    EXPECT_EQ(gm().CurrentGameState, s.state);
    EXPECT_FLOAT_EQ(Time::timeScale(), s.timeScale);
    EXPECT_EQ(Shown(gc->Interface.PauseScreen), s.pauseShown);
    EXPECT_EQ(Shown(gc->Interface.LevelBrief), s.briefShown);
}

// An empty press list checks the state as it is right after entry.
INSTANTIATE_TEST_SUITE_P(
    Orders, PauseOrderTest,
    ::testing::Values(
        PauseStep{"BriefingHolds", {}, GameState::GamePaused, 0.0f, false, true},
        PauseStep{"StartFromBriefing", {"start"}, GameState::GameResumed, 1.0f, false, false},
        PauseStep{"PauseAfterStart", {"start", "pause"}, GameState::GamePaused, 0.0f, true, false},
        PauseStep{"PauseThenResume",
                  {"start", "pause", "resume"},
                  GameState::GameResumed,
                  1.0f,
                  false,
                  false},
        // The pause screen lies over the briefing; resuming leaves the briefing, still holding,
        // to its button.
        PauseStep{
            "PauseOverBriefing", {"pause", "resume"}, GameState::GamePaused, 0.0f, false, true},
        PauseStep{"StartAfterPauseOverBriefing",
                  {"pause", "resume", "start"},
                  GameState::GameResumed,
                  1.0f,
                  false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// A full-screen ad closing while paused restores time scale 1; the pause must hold.
TEST_F(GameControllerTest, AnAdClosingWhilePausedKeepsThePause) {
    Enter();
    Press(buttons.pause);
    Time::SetTimeScale(1.0f);  // what the ad's close does
    TidewellEvents::RaiseAdEvent(ZelvikGames::Tidewell::AdType::Interstitial,
                                 PlacementNames::PauseScreen,
                                 ZelvikGames::Tidewell::AdEventType::AdClosed);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Press(buttons.resume);
    // The same event after resuming must leave the scale at 1, so the handler has to go by the
    // paused state and not by the event alone.
    TidewellEvents::RaiseAdEvent(ZelvikGames::Tidewell::AdType::Interstitial,
                                 PlacementNames::PauseScreen,
                                 ZelvikGames::Tidewell::AdEventType::AdClosed);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The first frame asks for the menu loop, except while the loading screen's cross-fade into the
// gameplay music is under way or done: whichever ends first, the gameplay music stays.
TEST_F(GameControllerTest, TheMenuLoopNeverCutsIntoTheGameplayMusic) {
    // Real seconds the cross-fade runs before the gameplay scene comes; < 0: no cross-fade.
    for (double fadeFor : {-1.0, 0.0, 0.5, 3.0}) {
        SCOPED_TRACE(fadeFor);
        const bool fading = fadeFor >= 0;
        // The splash scene supplies the sound controller. The pointer taken here is used again
        // after Enter, so the controller has to outlive the scene change.
        EnterScene("SplashScreen");
        KLW_SFXController* sfx = KLW_SFXController::Instance();
        ASSERT_NE(sfx, nullptr);
        // Silences what the splash scene may have started, so each pass begins from the same
        // point.
        sfx->StopMusicLoop();
        if (fading) {
            sfx->CrossFadeMusicLoop(KLW_SFXController::SoundType::GamePlayMusic);
            if (fadeFor > 0) RunFor(fadeFor);
        }
        Enter();
        RunFor(3);
        const AudioSource* music = sfx->BGAudioSource.Get();
        ASSERT_NE(music, nullptr);
        // Without a cross-fade the menu loop must be playing; with one, the gameplay clip must
        // have stayed, however far the fade had got.
        EXPECT_EQ(music->clip, fading ? sfx->GamePlayMusic : sfx->MenusMusic);
        EXPECT_TRUE(music->isPlaying());
    }
}

// The settings panel holds play while open; each close resumes the music once, and the
// controller's close handler leaves with its scene.
TEST_F(GameControllerTest, SettingsOpenedThreeTimesResumeTheMusicOncePerClose) {
    Enter();
    // The first press comes before a settings panel exists and must only log. The panel and the
    // sound controller are added afterwards.
    Press(buttons.settings);
    EXPECT_TRUE(
        log.Contains("KLW_GameSettings is not present in the scene or it is disabled: "
                     "OpenSettings()"));
    Resources::Instantiate(KLW_GameSettings::kTemplate);
    BuildSoundController();
    RunFrames(1);
    KLW_GameSettings* panel = KLW_GameSettings::Instance();
    ASSERT_NE(panel, nullptr);
    AudioSource* music = KLW_SFXController::Instance()->BGAudioSource.Get();
    ASSERT_NE(music, nullptr);
    music->clip = KLW_SFXController::Instance()->GamePlayMusic;
    music->Play();
    Handle<Button> close;
    // The panel is still closed here, so the search has to include inactive objects to find its
    // close button.
    for (Button* b : panel->SettingsPanel->GetComponentsInChildren<Button>(true))
        if (b->gameObject().name() == "CloseButton") close = b;
    for (int i = 0; i < 3; ++i) {
        Press(buttons.settings);
        EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
        // Here timeScale() itself reads 0.01, unlike a pause or a briefing, where it reads 0.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
        EXPECT_TRUE(music->isPaused());
        Press(close);
        EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(music->isPlaying());
    }
    // One handler after three rounds shows that opening the panel does not add another each time;
    // with three, a single close would be handled three times.
    EXPECT_EQ(KLW_GameSettings::OnGameSettingsClosed.Count(), 1);
    EnterScene("MainMenu");
    EXPECT_EQ(KLW_GameSettings::OnGameSettingsClosed.Count(), 0);
}

// --- level end --------------------------------------------------------------------------------

struct Bracket {
    const char* name;
    int levelMinutes, levelSeconds, left;
    int brackets;  // how many of the three coin brackets the level has
    int percent, amount;
};
void PrintTo(const Bracket& b, std::ostream* os) {
    *os << b.name;
}

class RewardBracketTest : public GameControllerTest,
                          public ::testing::WithParamInterface<Bracket> {};

// The whole percentage of the level time left picks the last bracket holding it, ends included.
TEST_P(RewardBracketTest, PercentageOfTimeLeftPicksTheBracket) {
    const Bracket& b = GetParam();
    Enter([&](KLW_GameController& g) {
        g.Levels[0] = FlowScene::Level("Level 1", 0, b.brackets);
        g.Levels[0].Minutes = b.levelMinutes;
        g.Levels[0].Seconds = b.levelSeconds;
    });
    const int coins = SaveData::Instance->Coins;
    // The time left is set directly instead of letting the clock run down to it.
    gc->LevelTime = b.left;
    gm().ObjectiveComplete();
    EXPECT_FLOAT_EQ(gc->LastTimePercentage(), static_cast<float>(b.percent));
    // Text and credit are checked with no frame run in between: rewards are worked out in the
    // report itself, and only the panels wait.
    EXPECT_EQ(gc->Interface.RewardsText[0]->text, std::to_string(b.amount));
    EXPECT_EQ(SaveData::Instance->Coins, coins + b.amount);
}

// The percentage is the seconds left times 100 over the level's length, with the fraction dropped:
// 2 of 3 s is 66, which pays 30. A level of zero length counts as 100 %, which avoids dividing by
// zero. OnlyLowBracket has just 0 to 30, so 100 % finds nothing and pays 0.
INSTANTIATE_TEST_SUITE_P(
    Brackets, RewardBracketTest,
    ::testing::Values(Bracket{"FortyOfHundred", 1, 40, 40, 3, 40, 20},
                      Bracket{"NoneLeft", 1, 40, 0, 3, 0, 10},
                      Bracket{"LowerEndIncluded", 1, 40, 31, 3, 31, 20},
                      Bracket{"UpperEndIncluded", 1, 40, 60, 3, 60, 20},
                      Bracket{"FractionDropped", 0, 3, 2, 3, 66, 30},
                      Bracket{"FullTime", 1, 40, 100, 3, 100, 30},
                      // No bracket holds 70 %: the amount found last stays (none yet).
                      Bracket{"NoBracketHolds", 1, 40, 70, 2, 70, 0},
                      Bracket{"ZeroLengthLevel", 0, 0, 0, 3, 100, 30},
                      Bracket{"OnlyLowBracket", 1, 40, 100, 1, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rewards past the end of the texts are still credited; gems too; credits saturate.
TEST_F(GameControllerTest, RewardsAreCreditedWithoutTheirTextAndSaturate) {
    Enter([](KLW_GameController& g) {
        Records::LevelData& l = g.Levels[0];
        Records::RewardData gems;
        gems.RewardType = CurrencyTypes::Gems;
        // At 100 % this range does not match, so gems take the 30 just found for coins, and 7
        // becomes 37.
        gems.RewardConditions = {{{0, 10}, 5}};
        Records::RewardData more = l.LevelRewards[0];
        l.LevelRewards = {l.LevelRewards[0], gems, more};
    });
    // Ten below the limit, so the first 30 coins would overflow a 32-bit value. The credit must
    // stop at the maximum, and the third reward must leave it there.
    SaveData::Instance->Coins = std::numeric_limits<int32_t>::max() - 10;
    SaveData::Instance->Gems = 7;
    gc->LevelTime = 100;
    gm().ObjectiveComplete();
    // The gem reward has no bracket at 100 %: it keeps the amount found last.
    EXPECT_EQ(gc->Interface.RewardsText[0]->text, "30");
    EXPECT_EQ(gc->Interface.RewardsText[1]->text, "30");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No RewardsText has been assigned for Reward # 2 !"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Reward # 1-> 30 Gems"));
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveData::Instance->Gems, 37);
    // Saved with the level's progress: a fresh read of the file has them.
    SaveData::Instance = std::make_unique<SaveData>();
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Gems, 37);
    EXPECT_EQ(SaveData::Instance->Coins, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveData::Instance->Level, 2);
}

// The won end waits in game time: the panel after GameWinDelay, the rewards 1.5 s later, then
// the default time scale comes back. Winning level 1 raises the unlocked level at once.
TEST_F(GameControllerTest, TheWonEndWaitsInGameTime) {
    Enter();
    // Half speed tells game time from real time: 1.9 game seconds take 3.8 real ones, so a 2 s
    // wait in real time would already have shown the panel at the first check.
    Time::SetTimeScale(0.5f);
    gm().ObjectiveComplete();
    EXPECT_EQ(SaveData::Instance->Level, 2);
    RunGameSeconds(1.9);
    EXPECT_FALSE(Shown(gc->Interface.LevelComplete));
    RunGameSeconds(0.2);
    EXPECT_TRUE(Shown(gc->Interface.LevelComplete));
    EXPECT_FALSE(Shown(gc->Interface.GameComplete));
    EXPECT_FALSE(Shown(gc->Interface.RewardsPanel));
    // This makes 3.2 s since the win: the rewards are showing while the scale is still 0.5. At 3.8
    // s the scale is back at 1.
    RunGameSeconds(1.1);
    EXPECT_TRUE(Shown(gc->Interface.RewardsPanel));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    RunGameSeconds(0.6);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameControllerTest, TheLostEndShowsTheFailedPanelAfterItsDelay) {
    Enter();
    const int coins = SaveData::Instance->Coins;
    gm().GameLoose(0);
    EXPECT_TRUE(Shown(gc->Interface.ReasonPanel));
    RunGameSeconds(0.9);
    EXPECT_FALSE(Shown(gc->Interface.LevelFailed));
    RunGameSeconds(0.2);
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
    // Long enough for the rewards to have appeared had the level been won.
    RunGameSeconds(2);
    EXPECT_FALSE(Shown(gc->Interface.RewardsPanel));
    EXPECT_EQ(SaveData::Instance->Coins, coins);
    EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(GameControllerTest, ALossWithAnUndefinedReasonStillFails) {
    Enter();
    gm().GameLoose(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game over reason for index 2 does not exist !"));
    EXPECT_FALSE(Shown(gc->Interface.ReasonPanel));
    RunGameSeconds(1.1);
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
}

struct Verdicts {
    const char* name;
    std::vector<int> reports;  // -1: an objective reported, otherwise a loss with that reason
    bool won;
};
void PrintTo(const Verdicts& v, std::ostream* os) {
    *os << v.name;
}

class SecondVerdictTest : public GameControllerTest,
                          public ::testing::WithParamInterface<Verdicts> {};

// The first verdict ends the level; whatever comes after is refused without a step.
TEST_P(SecondVerdictTest, OnlyTheFirstVerdictCounts) {
    const Verdicts& v = GetParam();
    Enter();
    int raised = 0;
    // The objective's own event has to come exactly once in each order, including the one where
    // the loss is reported first.
    gc->Levels[0].Objectives[0].OnObjectiveComplete->AddListener([&] { ++raised; });
    const int coins = SaveData::Instance->Coins;
    for (int r : v.reports) {
        if (r < 0)
            gm().ObjectiveComplete();
        else
            gm().GameLoose(r);
    }
    // Each report after the first is refused with one warning, so two reports give one.
    EXPECT_EQ(Count(LogLevel::Warning, "Level already ended !"),
              static_cast<int>(v.reports.size()) - 1);
    EXPECT_EQ(raised, 1);
    RunGameSeconds(5);
    EXPECT_EQ(Shown(gc->Interface.LevelComplete), v.won);
    EXPECT_EQ(Shown(gc->Interface.LevelFailed), !v.won);
    // Winning at once leaves enough time for the top bracket of 30 coins; a loss pays nothing.
    EXPECT_EQ(SaveData::Instance->Coins, coins + (v.won ? 30 : 0));
    EXPECT_EQ(Count(LogLevel::Info, "Reward # 0-> 30 Coins"), v.won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, SecondVerdictTest,
                         ::testing::Values(Verdicts{"ReportAfterWin", {-1, -1}, true},
                                           Verdicts{"LossAfterWin", {-1, 0}, true},
                                           Verdicts{"WinAfterLoss", {0, -1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- navigation -------------------------------------------------------------------------------

TEST_F(GameControllerTest, NextPressedTwiceAsksTwoAdsAndChangesSceneOnce) {
    // Without the fade, whose cover would take the second tap.
    Settings().FadeTransition = false;
    Enter();
    int asked = 0;
    const Subscription ask = TidewellEvents::OnInterstitialAdShowFailed.Add(
        [&](PlacementNames p, TidewellEvents::AdMessage) {
            // Counts requests by their failure event, so it relies on no ad being available to
            // show. Other placements are left out.
            asked += p == PlacementNames::RevivePlayer;
        });
    int loads = 0;
    // Added after Enter, so the first load of the gameplay scene is not counted.
    SceneManager::sceneLoaded().Add([&](Scene, LoadSceneMode) { ++loads; });
    gm().ObjectiveComplete();
    RunGameSeconds(2.5);
    ASSERT_TRUE(Shown(gc->Interface.LevelComplete));
    // Two taps before the scene change covers the screen.
    RunFor(1.2);
    // Press would run a frame after each tap. Taking the position once and clicking twice puts
    // both taps before anything can react to the first.
    const glm::vec2 at = RectTransform::Of(buttons.next->gameObject())->worldRect().center();
    EventSystem::current().Click(at);
    EventSystem::current().Click(at);
    RunFor(3);
    TidewellEvents::OnInterstitialAdShowFailed.Remove(ask);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(gm().CurrentLevel, 2);
    // This value makes the new scene take the manager's level. Had it stayed at GamePlay, the
    // scene would count as opened directly and play its own start level 1 again.
    EXPECT_EQ(gm().SessionStartScene, Scenes::LoadingScreen);
    // The next gameplay scene plays level 2 with its own primary player.
    gc = FindObjectOfType<KLW_GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->CurrentLevel(), 2);
    EXPECT_EQ(gc->CurrentPlayer(), 2);
}

struct Route {
    const char* name;
    int level;  // played, of 3 playable
    bool loadingScreen;
    const char* button;
    const char* scene;  // where it goes
    Scenes nextToLoad;
    int levelAfter;
};
void PrintTo(const Route& r, std::ostream* os) {
    *os << r.name;
}

class NavigationTest : public GameControllerTest, public ::testing::WithParamInterface<Route> {};

TEST_P(NavigationTest, EachButtonGoesWhereItShould) {
    const Route& r = GetParam();
    // Makes level 3 the last one, so winning it shows the game-complete panel instead of
    // level-complete.
    Settings().PlayableLevels = 3;
    gm().SessionStartScene = Scenes::MainMenu;
    gm().CurrentLevel = r.level;
    Enter([&](KLW_GameController& g) { g.EnableLoadingScreen = r.loadingScreen; });
    gm().ObjectiveComplete();
    RunGameSeconds(2.5);
    const bool last = r.level == 3;
    EXPECT_EQ(Shown(gc->Interface.GameComplete), last);
    EXPECT_EQ(Shown(gc->Interface.LevelComplete), !last);
    // The test scene's buttons sit on the level-complete panel: show it to reach them.
    gc->Interface.LevelComplete->SetActive(true);
    const std::string b = r.button;
    Press(b == "next" ? buttons.next : b == "retry" ? buttons.retry : buttons.back);
    RunFor(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), r.scene);
    // Rows without a loading screen leave nextToLoad at its zero value, which means nothing there
    // and is not compared.
    if (r.loadingScreen) {
        EXPECT_EQ(gm().NextSceneToLoad, r.nextToLoad);
    }
    EXPECT_EQ(gm().CurrentLevel, r.levelAfter);
}

// The targets come from Build: NextScene is GamePlay and PreviousScene is MainMenu. Next raises
// the level from 1 to 2, but after level 3 it leaves the number at 3 and goes to the main menu.
// Retry and Back do not change the level.
INSTANTIATE_TEST_SUITE_P(
    Buttons, NavigationTest,
    ::testing::Values(
        Route{"NextLevel", 1, false, "next", "GamePlay", {}, 2},
        Route{"NextByLoadingScreen", 1, true, "next", "LoadingScreen", Scenes::GamePlay, 2},
        Route{"NextAfterTheLastLevel", 3, false, "next", "MainMenu", {}, 3},
        Route{"Retry", 2, false, "retry", "GamePlay", {}, 2},
        Route{"RetryByLoadingScreen", 2, true, "retry", "LoadingScreen", Scenes::GamePlay, 2},
        Route{"Back", 2, true, "back", "LoadingScreen", Scenes::MainMenu, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
