#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/game_scenes.h"
#include "app/kilnworks_demo.h"
#include "banner_clear.h"
#include "engine/engine.h"
#include "engine/native/native_services.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/save_data.h"
#include "program_run.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;
using ZelvikGames::Kilnworks::KLW_StoreManager;
using ZelvikGames::Kilnworks::SaveData;
using GameState = GameManager::GameState;

namespace {

// The demo scene as `skyrunner --scene KilnworksDemo` starts it, on a 1920x1080 screen, pressed
// only through the pointer path.
class KilnworksDemoTest : public WorldTest {
  protected:
    KilnworksDemoTest() {
        Screen::SetResolution(1920, 1080);
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterKilnworksDemoScene();
        EnterDemo();
    }

    void EnterDemo() {
        ASSERT_TRUE(SceneManager::LoadScene(app::kKilnworksDemoScene));
        RunFor(1.0);  // the fade-in, which holds every touch
        gc_ = FindObjectOfType<KLW_GameController>();
        ASSERT_NE(gc_, nullptr);
    }

    KLW_GameController& gc() { return *gc_; }

    // The first object of that name at or below `root`.
    static GameObject* Below(GameObject* root, const std::string& name) {
        if (root->name() == name) return root;
        for (int i = 0; i < root->transform().childCount(); ++i)
            if (GameObject* found = Below(&root->transform().GetChild(i)->gameObject(), name))
                return found;
        return nullptr;
    }

    // Presses the active object of that name (the one below `within` when given) at its centre.
    void Press(const std::string& name, GameObject* within = nullptr) {
        GameObject* go = within ? Below(within, name) : GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        EventSystem::current().Click(RectTransform::Of(*go)->worldRect().center());
        RunFrames(1);
    }

    static bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    static GameManager& Gm() { return GameManager::Instance(); }
    std::string Objective() { return gc().Interface.ObjectiveText->text; }
    std::string Timer() { return gc().Interface.TimerText->text; }

  private:
    KLW_GameController* gc_ = nullptr;
};

}  // namespace

// With the banner on top or at the bottom, no button or text of the demo meets the banner.
TEST_F(KilnworksDemoTest, TheDemoStaysClearOfTheBanner) {
    for (bool top : {true, false}) {
        SCOPED_TRACE(top ? "banner on top" : "banner at the bottom");
        TWSettings::SetBannerPosition(top ? TWSettings::BannerPositions::TOP
                                          : TWSettings::BannerPositions::BOTTOM);
        RunFrames(2);
        EXPECT_FALSE(FindObjectsOfType<Button>().empty());
        EXPECT_THAT(test_support::OverTheBanner(top), testing::IsEmpty());
    }
}

// Each "Task Complete" finishes one objective: the next instruction and beacon show; the last one
// ends the level in the complete panel with its rewards, paid into the save file, and a later
// press changes nothing.
TEST_F(KilnworksDemoTest, TaskCompleteWalksTheObjectivesToTheLevelEnd) {
    auto& objectives = gc().Levels.at(0).Objectives;
    ASSERT_EQ(objectives.size(), 3u);
    EXPECT_EQ(Objective(), objectives[0].Instruction);
    EXPECT_TRUE(Shown(objectives[0].ObjectiveMarker));
    EXPECT_EQ(Gm().Objectives, 3);

    ASSERT_NE(SaveData::Instance, nullptr);
    const int coins = SaveData::Instance->Coins, gems = SaveData::Instance->Gems;
    Press("Task Complete Button");
    EXPECT_EQ(Gm().Objectives, 2);
    EXPECT_EQ(Objective(), objectives[1].Instruction);
    EXPECT_FALSE(Shown(objectives[0].ObjectiveMarker));
    EXPECT_TRUE(Shown(objectives[1].ObjectiveMarker));
    EXPECT_FALSE(gc().LevelEnded());

    Press("Task Complete Button");
    Press("Task Complete Button");
    EXPECT_TRUE(gc().LevelEnded());
    EXPECT_EQ(Gm().Objectives, 0);
    RunFor(3.0);
    EXPECT_TRUE(Shown(gc().Interface.LevelComplete));
    EXPECT_FALSE(Shown(gc().Interface.LevelFailed));
    EXPECT_TRUE(Shown(gc().Interface.RewardsPanel));
    // Finished with nearly all of the 90 s left: the top coin bracket.
    EXPECT_EQ(gc().Interface.RewardsText.at(0)->text, "500");
    EXPECT_EQ(gc().Interface.RewardsText.at(1)->text, "5");
    EXPECT_EQ(SaveData::Instance->Coins, coins + 500);
    EXPECT_EQ(SaveData::Instance->Gems, gems + 5);

    log.Clear();
    Press("Task Complete Button");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Level already ended !"));
    EXPECT_EQ(SaveData::Instance->Coins, coins + 500);
}

// Each loss button ends the level with its own reason; the failed panel's replay reloads the demo
// for the next case, through the pointer path too.
TEST_F(KilnworksDemoTest, EachLossButtonShowsItsReasonAndReplayStartsAgain) {
    const std::string reasons[] = {"Time is up!", "Crashed into a wall.", "Ran out of fuel."};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("Lose " + std::to_string(i));
        EXPECT_EQ(Gm().CurrentGameState, GameState::None);
        EXPECT_FALSE(Shown(gc().Interface.LevelFailed));
        Press("Lose " + std::to_string(i) + " Button");
        EXPECT_EQ(Gm().CurrentGameState, GameState::GameLoose);
        RunFor(2.0);
        EXPECT_TRUE(Shown(gc().Interface.LevelFailed));
        EXPECT_TRUE(Shown(gc().Interface.ReasonPanel));
        EXPECT_EQ(gc().Interface.ReasonText->text, reasons[i]);
        EXPECT_FALSE(Shown(gc().Interface.RewardsPanel));

        const Handle<KLW_GameController> before = &gc();
        Press("Replay Button", gc().Interface.LevelFailed.Get());
        RunFor(2.0);
        EXPECT_FALSE(before) << "the replay loads the scene again";
        EnterDemo();
    }
}

// Pause stops the level clock, resume lets it run on; both only set the game state.
TEST_F(KilnworksDemoTest, PauseAndResumeHoldAndReleaseTheTimer) {
    RunFor(2.0);
    const std::string running = Timer();
    Press("Pause Timer Button");
    EXPECT_EQ(Gm().CurrentGameState, GameState::GamePaused);
    const std::string paused = Timer();
    RunFor(3.0);
    EXPECT_EQ(Timer(), paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the timer buttons leave the time scale alone";

    Press("Resume Timer Button");
    EXPECT_EQ(Gm().CurrentGameState, GameState::GameResumed);
    RunFor(3.0);
    EXPECT_NE(Timer(), paused);
    EXPECT_NE(Timer(), running);
}

// A player button shows that player and hides the one shown before; the controls stay those of
// the player in play (player 1).
TEST_F(KilnworksDemoTest, PlayerButtonsSwitchThePlayerShown) {
    auto shown = [&](int k) {
        return Shown(gc().Players.at(static_cast<size_t>(k - 1)).PlayerObject);
    };
    auto controls = [&](int k) {
        return gc().Players.at(static_cast<size_t>(k - 1)).PlayerControls->alpha;
    };
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(3));

    Press("Player 2 Button");
    EXPECT_TRUE(shown(2));
    Press("Player 3 Button");
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(shown(2));
    EXPECT_TRUE(shown(1));
    EXPECT_FLOAT_EQ(controls(1), 1.0f);
    EXPECT_FLOAT_EQ(controls(2), 0.0f);
    EXPECT_FLOAT_EQ(controls(3), 0.0f);
}

// "Open Store" opens the scene's own store without stopping time; its item cards take presses
// and the close button shuts it.
TEST_F(KilnworksDemoTest, OpenStoreOpensTheScenesStore) {
    KLW_StoreManager* store = KLW_StoreManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(Shown(store->StorePanel));

    Press("Open Store Button");
    EXPECT_TRUE(Shown(store->StorePanel));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_FALSE(store->VirtualButtons.empty());

    // The first card (gems for 100 coins), bought from the balance the scene loaded.
    const int coins = SaveData::Instance->Coins, gems = SaveData::Instance->Gems;
    const auto* card = RectTransform::Of(store->VirtualButtons.at(0)->gameObject());
    EventSystem::current().Click(card->worldRect().center());
    RunFrames(1);
    auto& native = NativeServices::current();
    ASSERT_FALSE(native.openDialogs().empty());
    EXPECT_EQ(native.openDialogs().back().dialog.title(), "Confirm your purchase");
    ASSERT_TRUE(native.AnswerDialog("Purchase"));
    EXPECT_EQ(SaveData::Instance->Coins, coins - 100);
    EXPECT_EQ(SaveData::Instance->Gems, gems + 10);
    EXPECT_EQ(store->Coins->text, std::to_string(coins - 100));
    ASSERT_TRUE(native.AnswerDialog("Ok"));

    Press("CloseButton", store->StorePanel.Get());
    EXPECT_FALSE(Shown(store->StorePanel));
}

// Started by name as a person starts it, headless: the scene loads and its controller finds every
// record it needs (a missing level, player, objective text or reward text is an error line).
TEST_F(KilnworksDemoTest, TheProgramStartsInTheDemoWithoutErrors) {
    const ProgramRun run = RunProgram(SKYRUNNER_BIN,
                                      {"--headless", "--scene", "KilnworksDemo", "--frames", "120",
                                       "--data-dir", dataDir.string()},
                                      {}, dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
}
