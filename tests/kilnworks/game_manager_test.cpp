#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"
#include "shared/shared_utils.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"

using namespace ZelvikGames::Kilnworks;
using ZelvikGames::Shared::SharedUtils;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::GameState;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

class GameManagerTest : public KitTest {
  protected:
    GameManager& gm() { return GameManager::Instance(); }

    // A gameplay scene object tagged "GameController" with the kit's controller, bound through
    // InitializeGC; it has two pilots, shown or hidden by SwitchPlayer, and no level. Its set-up
    // runs in Awake (through InitializeGame).
    KLW_GameController* BindController() {
        engine::GameObject* go = engine::GameObject::Create("GameController");
        go->SetTag(GameManager::kGameControllerTag);
        auto* gc = go->AddComponent<KLW_GameController>();
        for (const char* name : {"Pilot 1", "Pilot 2"}) {
            engine::GameObject* pilot = engine::GameObject::Create(name);
            pilot->SetActive(false);
            gc->Players.push_back({pilot, nullptr});
            pilots.emplace_back(pilot);
        }
        gm().InitializeGC();
        return gc;
    }

    // A controller without levels answers each level check with one of these two warnings, so
    // together they count the checks it was asked for.
    int Checks() {
        return Warnings("No Objectives have been defined in the inspector !") +
               Warnings("Level already ended !");
    }

    // Pilot k, 1-based, is shown.
    bool Shown(int k) const {
        const auto& pilot = pilots[static_cast<size_t>(k - 1)];
        return pilot && pilot->activeSelf();
    }

    int Warnings(const std::string& text) {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.level == engine::LogLevel::Warning && line.message == text;
        return n;
    }

    std::vector<engine::Handle<engine::GameObject>> pilots;
};

TEST_F(GameManagerTest, FirstUseStartsWithTheTableValuesAndBuildsTheShellOnce) {
    GameManager& m = gm();
    EXPECT_EQ(m.CurrentLevel, 1);
    EXPECT_EQ(m.CurrentPlayer, 1);
    EXPECT_EQ(m.Objectives, 1);
    EXPECT_TRUE(m.RaceModeOn);
    EXPECT_EQ(m.SessionStartScene, Scenes::GamePlay);
    EXPECT_EQ(m.NextSceneToLoad, Scenes::SplashScreen);
    EXPECT_EQ(m.CurrentGameMode, GameMode::LevelMode);
    EXPECT_EQ(m.CurrentGameState, GameState::None);

    // Shared statics come from the packaged kit settings.
    EXPECT_EQ(SharedUtils::ProjectID, 4107);

    EXPECT_EQ(CountObjects("FadeSystem"), 1);
    EXPECT_EQ(CountObjects("Tidewell"), 1);
    FadeSystem* fade = FadeSystem::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->gameObject().name(), "FadeSystem");
    EXPECT_TRUE(fade->fadeCanvasGroup);
    // The view hangs under the persistent "FadeSystem" object.
    EXPECT_TRUE(fade->fadeCanvasGroup->transform().IsChildOf(fade->transform()));
    ASSERT_NE(engine::FindObjectOfType<Tidewell>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Tidewell>()->gameObject().name(), "Tidewell");

    EXPECT_EQ(&gm(), &m);
    RunFrames(2);
    EXPECT_EQ(&gm(), &m);
    EXPECT_EQ(CountObjects("FadeSystem"), 1);
    EXPECT_EQ(CountObjects("Tidewell"), 1);
}

TEST_F(GameManagerTest, FirstUseHandsPlatformAndBrandToTheMediationSettings) {
    Settings().Platform = ZelvikGames::Shared::Platforms::Apple;
    gm();
    EXPECT_EQ(TWSettings::Platform(), ZelvikGames::Shared::Platforms::Apple);
    EXPECT_EQ(TWSettings::Brand(), ZelvikGames::Shared::Brands::Lumbrook);  // the Apple identity's
    EXPECT_EQ(SharedUtils::Platform, ZelvikGames::Shared::Platforms::Apple);
}

TEST_F(GameManagerTest, AMediationManagerAlreadyInTheSceneIsKept) {
    engine::GameObject::Create("Ads")->AddComponent<Tidewell>();
    gm();
    EXPECT_EQ(CountObjects("Tidewell"), 0);
    EXPECT_EQ(engine::FindObjectsOfType<Tidewell>().size(), 1u);
}

// The mediation manager, found or made, holds gameplay interstitials once the level is lost or
// won, and only then.
TEST_F(GameManagerTest, TheMediationManagerHoldsGameplayAdsOnceTheLevelHasEnded) {
    engine::GameObject::Create("Ads")->AddComponent<Tidewell>();
    gm();
    Tidewell* tw = engine::FindObjectOfType<Tidewell>();
    ASSERT_NE(tw, nullptr);
    const std::pair<GameState, bool> table[] = {{GameState::None, false},
                                                {GameState::GamePaused, false},
                                                {GameState::GameResumed, false},
                                                {GameState::GameLoose, true},
                                                {GameState::GameWin, true}};
    for (const auto& [state, held] : table) {
        gm().CurrentGameState = state;
        EXPECT_EQ(tw->GameplayIntervalHeld(), held) << static_cast<int>(state);
    }
}

// A later fade system removes its own object and builds no second cover.
TEST_F(GameManagerTest, AnEarlierFadeSystemIsKept) {
    engine::GameObject* first = engine::GameObject::Create("Fader host");
    first->AddComponent<FadeSystem>()->Initialize(&first->transform());
    gm();
    RunFrames(1);
    EXPECT_EQ(FadeSystem::Instance()->gameObject().name(), "Fader host");
    EXPECT_EQ(CountObjects("FadeSystem"), 0);
    // The mediation manager's loader is the one other canvas group.
    EXPECT_EQ(CountObjects("Fader"), 1);
    EXPECT_EQ(CountObjects("Loader"), 1);
    EXPECT_EQ(engine::FindObjectsOfType<engine::CanvasGroup>(true).size(), 2u);
}

TEST_F(GameManagerTest, TheShellSurvivesSceneChanges) {
    EnterScene("SplashScreen");
    gm();
    EnterScene("MainMenu");
    EnterScene("LevelSelection");
    EXPECT_EQ(CountObjects("FadeSystem"), 1);
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    EXPECT_TRUE(FadeSystem::Instance()->fadeCanvasGroup);
}

TEST_F(GameManagerTest, InitializeGameReadsTheSaveOnlyOnceAndRaisesEveryTime) {
    gm();  // the save key comes from the project id it sets
    // A save file from an earlier run.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Coins = 1234;
    KLW_SaveSystem::SaveProgress();
    SaveData::Instance.reset();

    int raised = 0;
    gm().OnGameInitialized.Add([&] { ++raised; });
    gm().InitializeGame();
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 1234);
    EXPECT_EQ(raised, 1);

    // A second screen: the record in memory is kept, not read again.
    SaveData::Instance->Coins = 77;
    gm().InitializeGame();
    EXPECT_EQ(SaveData::Instance->Coins, 77);
    EXPECT_EQ(raised, 2);
}

// Screens add their set-up, call InitializeGame, and remove the set-up as its first step.
TEST_F(GameManagerTest, SetUpHandlersRunInOrderAndRemoveThemselves) {
    std::vector<std::string> calls;
    engine::Subscription splash, menu;
    splash = gm().OnGameInitialized.Add([&] {
        gm().OnGameInitialized.Remove(splash);
        calls.push_back("splash");
    });
    gm().OnGameInitialized.Add([&] { calls.push_back("listener"); });
    gm().InitializeGame();
    menu = gm().OnGameInitialized.Add([&] {
        gm().OnGameInitialized.Remove(menu);
        calls.push_back("menu");
    });
    gm().InitializeGame();
    gm().InitializeGame();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"splash", "listener", "listener", "menu", "listener"}));
}

TEST_F(GameManagerTest, InitializeGameWithoutSubscribersOnlyLoads) {
    gm().InitializeGame();
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 1000);
}

// The cases run in order on one controller: the report that leaves no objective ends its level.
TEST_F(GameManagerTest, ObjectiveCompleteCountsDownAndChecksEveryTime) {
    KLW_GameController* gc = BindController();
    struct Case {
        int before;
        int after;
        bool checked;
        bool ended;
    };
    for (const Case c : {Case{2, 1, true, false}, Case{1, 0, true, true}, Case{0, 0, true, true},
                         Case{-1, -1, false, true}, Case{-5, -5, false, true}}) {
        SCOPED_TRACE(c.before);
        const int checks = Checks();
        gm().Objectives = c.before;
        gm().ObjectiveComplete();
        EXPECT_EQ(gm().Objectives, c.after);
        EXPECT_EQ(Checks() - checks, c.checked ? 1 : 0);
        EXPECT_EQ(gc->LevelEnded(), c.ended);
        if (c.checked && !c.ended) {
            EXPECT_EQ(gc->RemainingObjectives, c.after);
        }
    }
}

// The loss reaches the controller with its reason: one without reasons reports the index.
TEST_F(GameManagerTest, GameLooseTwiceChecksOnceAndWarnsOnce) {
    KLW_GameController* gc = BindController();
    gc->EnableReason = true;
    auto reasonMissing = [this](int index) {
        return log.Contains(
            engine::LogLevel::Error,
            "Game over reason for index " + std::to_string(index) + " does not exist !");
    };
    gm().GameLoose(3);
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    EXPECT_TRUE(gc->LevelEnded());
    EXPECT_TRUE(reasonMissing(3));
    EXPECT_EQ(Warnings("Game loose is being called multiple times !"), 0);

    gm().GameLoose(1);
    EXPECT_FALSE(reasonMissing(1));
    EXPECT_EQ(Warnings("Game loose is being called multiple times !"), 1);
    EXPECT_EQ(Warnings("Level already ended !"), 0);

    // With the state reset the manager asks again; the controller's level has already ended.
    gm().CurrentGameState = GameState::None;
    gm().GameLoose();
    EXPECT_EQ(Warnings("Level already ended !"), 1);
}

TEST_F(GameManagerTest, SwitchPlayerForwardsToTheController) {
    BindController();
    gm().SwitchPlayer(2, false);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(1));
    // The player shown before is hidden when asked.
    gm().SwitchPlayer(1, true);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    gm().SwitchPlayer(3, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Player at index-> 3 does not exist !"));
}

// The race runs before a gameplay controller exists: the manager keeps its own books.
TEST_F(GameManagerTest, WithoutAControllerTheBookkeepingStillHappens) {
    gm().InitializeGC();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no object is tagged \"GameController\""));

    gm().Objectives = 2;
    gm().ObjectiveComplete();
    EXPECT_EQ(gm().Objectives, 1);
    gm().GameLoose();
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    gm().GameLoose();
    EXPECT_EQ(Warnings("Game loose is being called multiple times !"), 1);
    gm().SwitchPlayer(1, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SwitchPlayer skipped"));

    // A tagged object without the controller component counts as none.
    engine::GameObject::Create("Prop")->SetTag(GameManager::kGameControllerTag);
    gm().InitializeGC();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no KLW_GameController"));
    gm().ObjectiveComplete();
    EXPECT_EQ(gm().Objectives, 0);
}

TEST_F(GameManagerTest, AControllerWhoseSceneIsGoneIsSkipped) {
    EnterScene("GamePlay");
    BindController();
    EnterScene("MainMenu");  // the gameplay scene and its controller are gone

    gm().Objectives = 1;
    gm().ObjectiveComplete();
    EXPECT_EQ(gm().Objectives, 0);
    gm().GameLoose(2);
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CheckLevelStatus skipped"));
}

// The manager, the progress record and the settings belong to the world of the run.
TEST_F(GameManagerTest, AFreshWorldIsAFreshRun) {
    {
        engine::World inner(std::make_unique<engine::VirtualClock>());
        inner.app().persistentDataPath = dataDir.string();
        RegisterKitTemplates();
        GameManager::Instance().CurrentLevel = 7;
        GameManager::Instance().InitializeGame();
        Settings().FadeDuration = 3.0f;
        ASSERT_TRUE(SaveData::Instance);
    }
    EXPECT_FALSE(SaveData::Instance);
    EXPECT_FLOAT_EQ(Settings().FadeDuration, 0.5f);
    EXPECT_EQ(gm().CurrentLevel, 1);
    EXPECT_EQ(CountObjects("FadeSystem"), 1);
}

}  // namespace
