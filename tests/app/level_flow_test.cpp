#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/save_data.h"
#include "program_run.h"
#include "race/course_data.h"
#include "race/the_game_manager.h"
#include "test_world.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;
using ZelvikGames::Kilnworks::KLW_SaveSystem;
using ZelvikGames::Kilnworks::SaveData;

namespace {

// The game's scenes as main registers them.
class LevelFlowTest : public WorldTest {
  protected:
    LevelFlowTest() {
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
    }

    // A save file holding `coins`, written the way the game writes it (under the project's key,
    // which the kit's first use sets).
    static void StoreCoins(int coins) {
        GameManager::Instance();
        SaveData stored;
        stored.Coins = coins;
        SaveData::Instance = std::make_unique<SaveData>(stored);
        KLW_SaveSystem::SaveProgress();
        SaveData::Instance.reset();
    }

    // The save file of the data folder, read the way the game reads it.
    static SaveData ReadSave() {
        SaveData::Instance = std::make_unique<SaveData>();
        KLW_SaveSystem::LoadProgress();
        return *SaveData::Instance;
    }

    static bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
};

}  // namespace

// A race started as a person starts it: the scene's own set-up reads the save, so the coin text
// shows the stored balance, and a finish pays into that record: the file holds the stored coins,
// the finish's 500 and the level's reward (the win panel shows their sum), and the next level
// unlocked.
TEST_F(LevelFlowTest, AWholeRaceHeadlessEndsInTheWinPanelWithItsRewardsInTheSaveFile) {
    StoreCoins(4000);
    const ProgramRun run = RunProgram(
        SKYRUNNER_BIN,
        {"--headless", "--scene", "GamePlay", "--autoplay", "--data-dir", dataDir.string()}, {},
        dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto j = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(j["finished"], true);
    EXPECT_EQ(j["won"], true);
    ASSERT_EQ(j["rewards"].size(), 1u);
    // The panel shows what the save gained: the finish's 500 and the level's reward.
    const int reward = j["rewards"][0].get<int>();
    EXPECT_GT(reward, 500);
    EXPECT_EQ(j["coins"], reward);
    EXPECT_EQ(run.output.find("there is no save record yet"), std::string::npos) << run.output;

    const SaveData saved = ReadSave();
    EXPECT_EQ(saved.Coins, 4000 + reward);
    EXPECT_EQ(saved.Level, 2);
}

// Without the autopilot, as the windowed game starts it: the coin text shows the stored balance
// and the briefing waits for its button.
TEST_F(LevelFlowTest, TheSceneAloneReadsTheSave) {
    StoreCoins(2500);

    ASSERT_TRUE(SceneManager::LoadScene(app::kRaceScene));
    RunFrames(3);
    TheGameManager* race = TheGameManager::Instance();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->CoinsText->text, "2.5K");
    auto* gc = FindObjectOfType<KLW_GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(Shown(gc->Interface.LevelBrief));
    EXPECT_EQ(
        gc->Levels.size(),
        static_cast<size_t>(ZelvikGames::Kilnworks::Settings::KLWSettings::GetPlayableLevels()));
    EXPECT_EQ(gc->Players.size(), 3u);
    for (const auto& level : gc->Levels) {
        EXPECT_EQ(level.Objectives.size(), 1u);
        EXPECT_FALSE(level.EnableTimer);
    }
    EXPECT_EQ(gc->SurvivalLevel.Objectives.size(), 1u);
}

// Lost to the countdown: the lose panel with the reason, no reward, no progress.
TEST_F(LevelFlowTest, ARaceLostToTheCountdownEndsInTheLosePanel) {
    auto course = LoadCourse(app::kDefaultCourse);
    ASSERT_TRUE(course);
    course->countdown = 8;
    SceneManager::Register("Short Race", [c = *course] { app::BuildRaceScene(c); });
    SceneManager::LoadScene("Short Race");
    app::UseAutopilot();
    const app::RaceResult r = app::FlyRace(world(), 120);
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.rewards.empty());
    EXPECT_EQ(r.coins, 0);

    auto* gc = FindObjectOfType<KLW_GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_TRUE(Shown(gc->Interface.LevelFailed));
    EXPECT_TRUE(Shown(gc->Interface.ReasonPanel));
    EXPECT_EQ(gc->Interface.ReasonText->text, gc->Reasons[0].Reason);
    EXPECT_FALSE(Shown(gc->Interface.LevelComplete));
    RunFor(3);
    EXPECT_FALSE(Shown(gc->Interface.RewardsPanel));
    EXPECT_EQ(ReadSave().Level, 1);
}
