#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "closed_port.h"
#include "dev_backend.h"
#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/save_data.h"
#include "race/autopilot.h"
#include "race/course_data.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/race_time.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "sdk/mediation_client.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"
#include "test_world.h"

using namespace engine;
using ZelvikGames::Kilnworks::SaveData;

class AutoplayTest : public WorldTest {
  protected:
    AutoplayTest() {
        app::RegisterGameScenes();
        app::RegisterRaceScene();
    }

    app::RaceResult Fly(const std::string& scene, double limit = 600) {
        SceneManager::LoadScene(scene);
        app::UseAutopilot();
        return app::FlyRace(world(), limit);
    }
};

TEST_F(AutoplayTest, AWholeRaceOnThePackagedCourseFinishesWithinTheCountdown) {
    app::RegisterGameTemplates();
    const auto course = LoadCourse(app::kDefaultCourse);
    ASSERT_TRUE(course);
    const app::RaceResult r = Fly(app::kRaceScene);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.ended);
    EXPECT_GE(r.place, 1);
    EXPECT_LE(r.place, static_cast<int>(course->rivals.size()) + 1);
    EXPECT_LT(r.time, course->countdown);
    EXPECT_EQ(r.checkpoints, static_cast<int>(course->checkpoints.size()));
    // The save gains the finish's 500 and the level's reward; the win panel shows that sum, and
    // the coin text the balance the save holds.
    EXPECT_TRUE(r.won);
    ASSERT_EQ(r.rewards.size(), 1u);
    EXPECT_GT(r.coins, 500);
    EXPECT_EQ(r.rewards[0], r.coins);
    ASSERT_NE(TheGameManager::Instance(), nullptr);
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(TheGameManager::Instance()->CoinsText->text, SaveData::Instance->GetCoins());
    EXPECT_EQ(r.crashes, 0);

    // Every racer in the standings, the player with its place and time.
    ASSERT_EQ(r.standings.size(), course->rivals.size() + 1);
    int you = 0;
    for (const app::Standing& s : r.standings)
        if (s.name == course->player.name) {
            ++you;
            EXPECT_EQ(s.place, r.place);
            EXPECT_EQ(s.time, FormatRaceTime(engine::TimeSpan{r.time}));
        }
    EXPECT_EQ(you, 1);

    const auto j = nlohmann::json::parse(r.ToJson());
    EXPECT_EQ(j.size(), 15u);
    EXPECT_EQ(j["fullScreenAds"], 0);
    EXPECT_EQ(j["maxFullScreenAdsAtOnce"], 0);
    ASSERT_EQ(j["standings"].size(), r.standings.size());
    EXPECT_EQ(j["standings"][0]["name"], r.standings[0].name);
    EXPECT_EQ(j["standings"][0]["place"], r.standings[0].place);
    EXPECT_EQ(j["standings"][0]["time"], r.standings[0].time);
    EXPECT_EQ(j["screens"], nlohmann::json::array());
    EXPECT_EQ(j["clockUnderHold"], 0);
    EXPECT_EQ(j["revives"], 0);
    EXPECT_EQ(j["saved"], true);
    EXPECT_EQ(j["won"], true);
    EXPECT_EQ(j["rewards"], nlohmann::json(r.rewards));
    EXPECT_EQ(j["place"], r.place);
    EXPECT_EQ(j["finished"], true);
    EXPECT_EQ(j["checkpoints"], r.checkpoints);
    EXPECT_NEAR(j["time"].get<double>(), r.time, 1e-3);
    EXPECT_EQ(r.ToJson().find('\n'), std::string::npos);
}

// The whole game as the autoplay plays it from the splash, against the local backend or with
// none: the menu's race mode, the first level, the open pilot, the loading scene, the race won,
// and the end panel's next through the loading scene to the second level's race, which is up.
// With no backend the fetch keeps failing and the game goes on all the same.
struct BackendRun {
    std::unique_ptr<devbackend::DevBackend> backend;
    ~BackendRun() {
        if (backend) backend->Stop();
    }
    // The local backend on the packaged records, and the start-up pointed at it.
    void StartLocalBackend() {
        devbackend::Options options;
        const std::filesystem::path assets(engine::Resources::Root());
        options.Records = assets / "dev-backend";
        options.Settings = assets / "ZelvikGames/Kilnworks/KLWSettings.json";
        options.Log = [](const std::string&) {};
        backend = std::make_unique<devbackend::DevBackend>(options);
        ZelvikGames::Shared::SharedConstants::CORE_URL =
            "http://127.0.0.1:" + std::to_string(backend->Start(0));
    }
};

class WholeGameTest : public BackendRun,
                      public AutoplayTest,
                      public ::testing::WithParamInterface<bool> {};

TEST_P(WholeGameTest, FromTheSplashToTheSecondRacesStart) {
    using ZelvikGames::Shared::SharedConstants;
    const bool withBackend = GetParam();
    if (withBackend) {
        StartLocalBackend();
    } else {
        SharedConstants::CORE_URL = test_support::ClosedPortUrl();
    }
    app::RegisterGameTemplates();
    SceneManager::LoadScene("SplashScreen");
    app::UseAutopilot();
    const app::RaceResult r = app::PlayGame(world(), 900);
    EXPECT_EQ(r.screens, (std::vector<std::string>{"SplashScreen", "MainMenu", "LevelSelection",
                                                   "PlayerSelection", "LoadingScreen", "GamePlay",
                                                   "LoadingScreen", "GamePlay"}));
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.saved);
    EXPECT_NE(TheGameManager::Instance(), nullptr);
    EXPECT_EQ(log.Contains("Project record fetched from server"), withBackend);
    auto& gm = ZelvikGames::Kilnworks::GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 2);
    // The second level runs on its own, shorter clock.
    const auto course = LoadCourse(app::kDefaultCourse);
    ASSERT_TRUE(course);
    auto* timer = TheGameManager::Instance()->Timer->gameObject().GetComponent<Timer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_LE(timer->timeValue, app::LevelCountdown(course->countdown, 2));
    EXPECT_GT(timer->timeValue, app::LevelCountdown(course->countdown, 2) - 2.0f);
    EXPECT_LT(app::LevelCountdown(course->countdown, 2), course->countdown);
    EXPECT_EQ(gm.CurrentPlayer, 1);
    EXPECT_TRUE(gm.RaceModeOn);
    EXPECT_EQ(SaveData::Instance->Level, 2);
    EXPECT_EQ(nlohmann::json::parse(r.ToJson())["screens"], nlohmann::json(r.screens));
}

INSTANTIATE_TEST_SUITE_P(Backend, WholeGameTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("LocalBackend") : std::string("NoBackend");
});

// Against the local backend with full-screen ads that stay up 6 s, as a slow player leaves them:
// the loading scene's and the race's ads hold the game while they show, so the race is won and
// saved, the countdown on screen never went down under the briefing, the pause, the offer or an
// ad, never two ads are on screen at once, and the end panel's next brings the next race up (an
// ad that never reports its close holds nothing for good).
class LongAdsGameTest : public BackendRun, public AutoplayTest {};

TEST_F(LongAdsGameTest, TheCountdownNeverRunsUnderAHoldAndAdsNeverStack) {
    StartLocalBackend();
    ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(
        R"({"adNetwork": {"showDuration": 6}, "mediation": {"showDuration": 6}})", "long ads"));
    app::RegisterGameTemplates();
    SceneManager::LoadScene("SplashScreen");
    app::UseAutopilot();
    const app::RaceResult r = app::PlayGame(world(), 900);
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.clockUnderHold, 0);
    // The end panel's next, under the level's end ads, still leads to the next race.
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(r.screens.back(), "GamePlay");
    EXPECT_NE(TheGameManager::Instance(), nullptr);
    EXPECT_GT(sdk::mediation::Client::journal().Count("Show"), 0);
    EXPECT_GE(r.fullScreenAds, 1) << "the start-up app-open at least";
    EXPECT_EQ(r.maxFullScreenAdsAtOnce, 1);
    const auto j = nlohmann::json::parse(r.ToJson());
    EXPECT_EQ(j["fullScreenAds"], r.fullScreenAds);
    EXPECT_EQ(j["maxFullScreenAdsAtOnce"], 1);
}

// A course of another shape: a wall straight across the line between two rings, a ring to the
// side and one back behind the start.
CourseData OwnCourse() {
    CourseData c;
    c.countdown = 120;
    c.spawn = {{0, 30, 0}, {0, 0, 0}};
    c.player = {"You", "Skyrunners", 1500, 1.6f};
    c.jetpackColors = {{1, 0, 0}};
    c.checkpoints = {{{0, 30, 60}, {}, 18},
                     {{0, 30, 200}, {}, 18},
                     {{120, 40, 260}, {0, 90, 0}, 18},
                     {{60, 30, -40}, {0, 180, 0}, 18}};
    c.obstacles.push_back({"Wall", "Cube", {0, 40, 130}, {}, {40, 80, 4}, {}});
    c.obstacles.push_back({"Pillar", "Cylinder", {90, 30, 120}, {}, {10, 30, 10}, {}});
    c.finishLine = {"FinishLine", "Cube", {60, 30, -80}, {}, {30, 20, 2}, {}};
    c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {2000, 2, 2000}, {}};
    c.endPoints = {{0, 5, -100}, {5, 5, -100}};
    c.rivals.push_back({"Rival", "Team", "Easy", 20, {}, {{-60, 30, 0}, {-60, 30, 300}}});
    return c;
}

TEST_F(AutoplayTest, FliesRoundObstaclesOnACourseOfItsOwnWhicheverWayThePitchGoes) {
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted pitch" : "plain pitch");
        const CourseData c = OwnCourse();
        ASSERT_TRUE(CheckCourse(c).empty());
        SceneManager::Register("Custom Course", [c] { app::BuildRaceScene(c); });
        ZelvikGames::Kilnworks::GameManager::Instance().InitializeGame();
        SaveData::Instance->InvertAxis = invert;
        SceneManager::LoadScene("Custom Course");
        app::UseAutopilot();
        const app::RaceResult r = app::FlyRace(world(), 600);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.crashes, 0);
        EXPECT_EQ(r.checkpoints, 4);
        EXPECT_LT(r.time, c.countdown);
        ZelvikGames::Kilnworks::GameManager::Instance().CurrentGameState = {};
    }
}

// As on a phone: the autopilot's finger on the on-screen joystick and buttons. The start-up fade
// covers the controls for its first second; a press that lands on the cover is tried again.
TEST_F(AutoplayTest, FliesWithTheTouchControls) {
    app::RegisterGameTemplates();
    world().app().device = true;
    const app::RaceResult r = Fly(app::kRaceScene);
    TheGameManager* gm = TheGameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->ThePlayer->GetComponent<InputManager>()->CurrentControls,
              InputManager::Controls::Mobile);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.checkpoints, 14);
}

TEST_F(AutoplayTest, ARaceStillRunningAtTheLimitHasNotEnded) {
    const app::RaceResult r = Fly(app::kRaceScene, 5);
    EXPECT_FALSE(r.ended);
    EXPECT_FALSE(r.finished);
    EXPECT_NEAR(r.simulatedSeconds, 5, 0.05);
}

TEST_F(AutoplayTest, WithoutARaceThereIsNothingToFly) {
    app::RaceResult r = Fly("LevelSelection", 3);
    EXPECT_FALSE(r.ended);
    EXPECT_TRUE(log.Contains("Autoplay: no race with a player racer in the scene"));
}
