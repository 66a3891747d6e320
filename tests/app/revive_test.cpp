#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ad_kit_check.h"
#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "engine/native/ad_surface.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_settings.h"
#include "race/ai.h"
#include "race/course_data.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "race_test_course.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using GameState = GameManager::GameState;
using ZelvikGames::Kilnworks::Settings::KLWSettings;

namespace {

// The race scene on a short straight course that the racer, left alone, flies along +z into a
// wall before the first ring and, once revived there, into a second wall before the final ring.
class ReviveTest : public WorldTest {
  protected:
    ReviveTest() {
        app::RegisterGameTemplates();
        Screen::SetResolution(1920, 1080);
    }

    static CourseData Course(bool secondWall = true) {
        return race_test::StraightCourse(true, secondWall, {300, 30, 300});
    }

    // The ad kit started with the packaged sample project, as the ad-kit check scene starts it,
    // and run until a rewarded video is ready.
    void StartAdKit() {
        Tidewell* kit = race_test::StartAdKit(
            app::kSampleProjectAsset,
            R"({"adNetwork": {"showDuration": 0.5}, "mediation": {"showDuration": 0.5}})");
        ASSERT_NE(kit, nullptr);
        ASSERT_TRUE(RunUntil([kit] { return kit->IsAdAvailable(Tidewell::AdType::RewardedVideo); },
                             60 * 60));
    }

    void Build(const CourseData& c) {
        SceneManager::Register("ReviveCourse", [c] { app::BuildRaceScene(c); });
        SceneManager::LoadScene("ReviveCourse");
        RunFrames(2);
        gm = TheGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        player = dynamic_cast<Player*>(gm->ThePlayer.Get());
        ASSERT_NE(player, nullptr);
        reviver = player->GetComponent<PlayerReviver>();
        ASSERT_NE(reviver, nullptr);
        panel = reviver->revivePanel.Get();
        // The level's briefing holds the start until its button is tapped (a tap on the start-up
        // fade's cover is tried again).
        ASSERT_TRUE(RunUntil(
            [&] {
                GameObject* start = GameObject::Find("Start Button");
                if (start) Tap(*start);
                return !start;
            },
            600));
    }

    bool Offered() const { return panel->activeInHierarchy(); }
    bool RunUntilOffered() {
        return RunUntil([&] { return Offered(); }, 60 * 10);
    }
    // A tap on a control through the pointer path, wherever it is on screen.
    void Tap(GameObject& go) {
        EventSystem::current().Click(RectTransform::Of(go)->worldRect().center());
        RunFrames(2);
    }
    static GameState State() { return GameManager::Instance().CurrentGameState; }
    static int RewardHandlers() { return TidewellEvents::OnRewardedVideoAdCompleted.Count(); }

    TheGameManager* gm = nullptr;
    Player* player = nullptr;
    PlayerReviver* reviver = nullptr;
    GameObject* panel = nullptr;
};

}  // namespace

// A video ready: the crash stops the game behind the offer; two taps ask for the video but bind
// one handler; its reward puts the racer 8 m short of the ring it was flying to, facing it, without
// passing anything; flying on passes the ring. The second crash loses the race at once.
TEST_F(ReviveTest, ARewardedVideoRevivesOnceBeforeTheCurrentRing) {
    StartAdKit();
    Build(Course());
    const int handlersBefore = RewardHandlers();
    ASSERT_TRUE(RunUntilOffered());
    EXPECT_TRUE(player->isDead);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(player->GetComponent<InputManager>()->enabled());
    EXPECT_NE(State(), GameState::GameLoose);
    GameObject& reviveButton = reviver->reviveButton->gameObject();
    ASSERT_TRUE(reviveButton.activeInHierarchy()) << "a video is ready: the button shows";

    // The offer covers the pause button.
    GameObject* pause = GameObject::Find("Pause Button");
    ASSERT_NE(pause, nullptr);
    Tap(*pause);
    EXPECT_NE(State(), GameState::GamePaused);

    Tap(reviveButton);
    Tap(reviveButton);
    EXPECT_EQ(RewardHandlers(), handlersBefore + 1);
    ASSERT_TRUE(RunUntil([&] { return !Offered(); }, 60 * 10));
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(State(), GameState::GameResumed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(RewardHandlers(), handlersBefore);
    EXPECT_TRUE(log.Contains("✅ Revived and GameState reset to Resumed."));
    const glm::vec3 ring = gm->Checkpoints[0]->position();
    EXPECT_NEAR(glm::distance(player->transform().position(), ring - glm::vec3(0, 0, 8)), 0.0f,
                0.5f);
    EXPECT_GT(glm::dot(player->transform().forward(), glm::vec3(0, 0, 1)), 0.99f);
    EXPECT_EQ(gm->CurrentCheckpoint, 0) << "the placement passes nothing";
    EXPECT_TRUE(player->GetComponent<InputManager>()->enabled());

    ASSERT_TRUE(RunUntil([&] { return gm->CurrentCheckpoint == 1; }, 60 * 3));
    ASSERT_TRUE(RunUntil([&] { return player->isDead; }, 60 * 5)) << "into the second wall";
    EXPECT_EQ(State(), GameState::GameLoose);
    RunFor(2);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A video closed before its reward leaves the offer standing and holding the game still (the
// level's ad break's pause scale for the video stays written), with its one handler; another tap
// plays another video, whose reward revives.
TEST_F(ReviveTest, AVideoClosedWithoutItsRewardLeavesTheOfferForAnotherTap) {
    StartAdKit();
    Build(Course());
    const int handlersBefore = RewardHandlers();
    ASSERT_TRUE(RunUntilOffered());
    Tap(reviver->reviveButton->gameObject());
    AdSurface& surface = AdSurface::current();
    ASSERT_TRUE(RunUntil([&] { return !surface.panels().empty(); }, 60 * 5));
    ASSERT_TRUE(surface.Close());
    RunFor(3);
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(player->isDead);
    // The level's ad break wrote the pause scale for the video, and only a reward or a close of
    // an interstitial sets it back; the offer holds the game at 0 meanwhile.
    EXPECT_FLOAT_EQ(Time::setTimeScale(), KLWSettings::GetPauseTimeScale());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(RewardHandlers(), handlersBefore + 1);
    ASSERT_TRUE(RunUntil(
        [] { return Tidewell::Instance()->IsAdAvailable(Tidewell::AdType::RewardedVideo); },
        60 * 30));
    Tap(reviver->reviveButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !Offered(); }, 60 * 10));
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(RewardHandlers(), handlersBefore);
}

// At the final ring the placement does not finish the race; flying on does.
TEST_F(ReviveTest, RevivedBeforeTheFinalRingTheRaceFinishesOnlyByFlyingOn) {
    StartAdKit();
    CourseData c = Course(false);
    c.checkpoints = {{{0, 30, 10}, {}, 18}, {{0, 30, 90}, {}, 18}};
    c.obstacles[0].position = {0, 30, 50};
    Build(c);
    ASSERT_TRUE(RunUntilOffered());
    ASSERT_EQ(gm->CurrentCheckpoint, 1);
    Tap(reviver->reviveButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !Offered(); }, 60 * 10));
    EXPECT_FALSE(player->HasFinished());
    EXPECT_TRUE(gm->Checkpoints[1]->gameObject().activeSelf());
    EXPECT_TRUE(RunUntil([&] { return player->HasFinished(); }, 60 * 2));
}

// No ad kit running: the revive button hides itself and the decline control ends the race in
// normal time.
TEST_F(ReviveTest, WithoutAVideoTheDeclineControlLosesTheRace) {
    Build(Course());
    ASSERT_TRUE(RunUntilOffered());
    EXPECT_FALSE(reviver->reviveButton->gameObject().activeSelf());
    EXPECT_NE(State(), GameState::GameLoose);
    Tap(reviver->declineButton->gameObject());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(State(), GameState::GameLoose);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(player->isDead);
}

// Once the level has ended there is no offer: neither for a crash after a countdown loss, nor
// one that stands when a loss comes from elsewhere (the offer goes and normal time comes back).
TEST_F(ReviveTest, NoOfferOnceTheLevelHasEnded) {
    {
        SCOPED_TRACE("crash after the countdown ran out");
        CourseData c = Course();
        c.countdown = 0.3f;
        Build(c);
        RunFor(3);
        EXPECT_EQ(State(), GameState::GameLoose);
        EXPECT_FALSE(Offered());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "Game loose is being called multiple times"));
    }
    GameManager::Instance().CurrentGameState = GameState::None;
    {
        SCOPED_TRACE("loss while the offer stands");
        Build(Course());
        ASSERT_TRUE(RunUntilOffered());
        GameManager::Instance().GameLoose(0);
        RunFrames(1);
        EXPECT_FALSE(Offered());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(reviver->IsWaitingForReward());
    }
}

// The reward handler is bound to the reviver: leaving the race with the offer standing and a video
// asked for leaves nothing behind on the hub.
TEST_F(ReviveTest, TheRewardHandlerGoesWithTheRace) {
    app::RegisterGameScenes();
    StartAdKit();
    const int kitHandlers = RewardHandlers();
    Build(Course());
    const int handlersBefore = RewardHandlers();
    ASSERT_TRUE(RunUntilOffered());
    Tap(reviver->reviveButton->gameObject());
    ASSERT_EQ(RewardHandlers(), handlersBefore + 1);
    SceneManager::LoadScene("MainMenu");
    RunFrames(2);
    EXPECT_EQ(TheGameManager::Instance(), nullptr);
    // Only what was there before the race (the level's ad break went with it too).
    EXPECT_EQ(RewardHandlers(), kitHandlers);
}

// Autoplayed with the ad kit running: one crash into a wall across the course ahead of the start,
// the autopilot takes the revive, and the race still finishes.
TEST_F(ReviveTest, AnAutoplayedRaceWithOneCrashAndOneReviveFinishes) {
    StartAdKit();
    CourseData c = Course(false);
    c.obstacles[0] = {"Wall", "Cube", {0, 100, 12}, {}, {600, 200, 2}, {}};  // no way round
    c.finishLine.position = {0, 30, 200};
    SceneManager::Register("ReviveCourse", [c] { app::BuildRaceScene(c); });
    SceneManager::LoadScene("ReviveCourse");
    app::UseAutopilot();
    const app::RaceResult r = app::FlyRace(world(), 300);
    EXPECT_EQ(r.crashes, 1);
    EXPECT_EQ(r.revives, 1);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.checkpoints, 2);
    EXPECT_EQ(nlohmann::json::parse(r.ToJson())["revives"], 1);
}

// Without a video the autopilot declines: the race ends, lost.
TEST_F(ReviveTest, TheAutopilotDeclinesWhenNoVideoIsReady) {
    CourseData c = Course(false);
    c.obstacles[0] = {"Wall", "Cube", {0, 100, 12}, {}, {600, 200, 2}, {}};
    SceneManager::Register("ReviveCourse", [c] { app::BuildRaceScene(c); });
    SceneManager::LoadScene("ReviveCourse");
    app::UseAutopilot();
    const app::RaceResult r = app::FlyRace(world(), 120);
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.crashes, 1);
    EXPECT_EQ(r.revives, 0);
}

namespace {

// "mm:ss" as seconds.
int Seconds(const std::string& mmss) {
    return mmss.size() == 5 ? std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3, 2)) : -1;
}

// A straight course with three rivals beside the player's line and four position gates: the
// player hits a wall before the first gate, and the revive puts it 8 m short of the next ring,
// already past that gate.
CourseData StandingsCourse() {
    CourseData c;
    c.countdown = 90;
    c.spawn = {{0, 30, 0}, {0, 0, 0}};
    c.player = {"You", "Skyrunners", 1500, 1.6f};
    c.jetpackColors = {{1, 0, 0}};
    c.checkpoints = {{{0, 30, 60}, {}, 18}, {{0, 30, 260}, {}, 18}, {{0, 30, 640}, {}, 18}};
    c.obstacles.push_back({"Wall", "Cube", {0, 30, 150}, {}, {16, 60, 2}, {}});
    for (float z : {200.0f, 330.0f, 450.0f, 560.0f})
        c.gates.push_back({"", "Cube", {0, 30, z}, {}, {110, 100, 4}, {}});
    c.finishLine = {"FinishLine", "Cube", {0, 30, 700}, {}, {120, 40, 2}, {}};
    c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {2000, 2, 2000}, {}};
    c.endPoints = {{0, 5, -100}, {5, 5, -100}, {10, 5, -100}, {15, 5, -100}};
    const auto rival = [](const char* name, float x, float z0, float speed) {
        return CourseRival{name, "Team", "Easy", speed, {}, {{x, 30, z0}, {x, 30, 900}}};
    };
    c.rivals = {rival("Juno", -30, 60, 30), rival("Kestrel", 30, 40, 30),
                rival("Orrin", -45, 0, 28)};
    return c;
}

}  // namespace

// The race of the report: a briefing left standing for 70 s, one crash, one revive. The places
// follow the gate rule: the player takes the records in the order it meets gates, so having
// skipped the first gate its n-th gate uses the (n-1)-th gate's count, and it is placed behind
// rivals it beat to the finish. The times are the stopwatches': the briefing is in nobody's time,
// the revive offer in everyone's (the clocks run on real time), and so each shown time is what
// the countdown had counted at that racer's finish plus the time the offer stood.
TEST_F(ReviveTest, StandingsOfARaceWithABriefingAndARevive) {
    StartAdKit();
    const CourseData c = StandingsCourse();
    SceneManager::Register("Standings", [c] { app::BuildRaceScene(c); });
    SceneManager::LoadScene("Standings");
    RunFrames(2);
    gm = TheGameManager::Instance();
    ASSERT_NE(gm, nullptr);
    player = dynamic_cast<Player*>(gm->ThePlayer.Get());
    reviver = player->GetComponent<PlayerReviver>();
    panel = reviver->revivePanel.Get();
    auto* timer = gm->Timer->gameObject().GetComponent<::Timer>();
    ASSERT_NE(timer, nullptr);

    RunFor(70);
    GameObject* start = GameObject::Find("Start Button");
    ASSERT_NE(start, nullptr) << "the briefing still stands";
    ASSERT_TRUE(RunUntil(
        [&] {
            if (GameObject* s = GameObject::Find("Start Button")) Tap(*s);
            return !GameObject::Find("Start Button");
        },
        600));
    const float afterBriefing = timer->timeValue;
    EXPECT_NEAR(afterBriefing, c.countdown, 0.05f) << "the briefing held the countdown";
    const double raceStart = Time::time();

    // Frame by frame: the offer's real duration, and the game time the race had run at each
    // racer's finish (the countdown counts the same until the player's finish stops it).
    std::map<std::string, double> ran;
    float countedAtFinish = 0;
    double offeredAt = -1, offerStood = 0;
    std::vector<AI*> rivals = FindObjectsOfType<AI>();
    ASSERT_EQ(rivals.size(), 3u);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Offered() && offeredAt < 0) {
                offeredAt = Time::unscaledTime();
                Tap(reviver->reviveButton->gameObject());
            }
            if (!Offered() && offeredAt >= 0 && offerStood == 0)
                offerStood = Time::unscaledTime() - offeredAt;
            for (AI* ai : rivals)
                if (ai->IsEnded && !ran.count(ai->Data.SkyrunnerName))
                    ran[ai->Data.SkyrunnerName] = Time::time() - raceStart;
            if (player->HasFinished() && !ran.count("You")) {
                ran["You"] = Time::time() - raceStart;
                countedAtFinish = afterBriefing - timer->timeValue;
            }
            return gm->PositionPlacements->gameObject().activeSelf();
        },
        60 * 120));
    EXPECT_NEAR(countedAtFinish, ran["You"], 0.1) << "the countdown ran with the race";
    ASSERT_GT(offerStood, 0.0) << "one crash, one revive";

    std::vector<std::string> table;
    for (int i = 0; i < 4; ++i) {
        Transform* row = gm->PositionPlacements->GetChild(i);
        auto text = [row](int k) {
            return row->GetChild(k)->gameObject().GetComponent<Text>()->text;
        };
        table.push_back(text(0) + " " + text(1) + " " + text(3));
        const std::string name = text(1);
        ASSERT_TRUE(ran.count(name)) << name << " finished before the standings";
        const double expected = ran[name] + offerStood;
        // Whole seconds shown: the time itself lies within the next second.
        EXPECT_NEAR(Seconds(text(3)) + 0.5, expected, 0.6) << name;
        EXPECT_LT(Seconds(text(3)), 70) << name << ": the briefing is in nobody's time";
    }
    // Revived past the first gate, the player met three gates and took the first three records:
    // its last gate's place counts the rivals through the third gate before it, Orrin included,
    // whom it then beat to the finish.
    EXPECT_EQ(player->TriggerCount, 3);
    EXPECT_LT(ran["You"], ran["Orrin"]);
    std::vector<std::string> shown;
    for (const std::string& row : table) shown.push_back(row.substr(0, row.rfind(' ')));
    EXPECT_EQ(shown, (std::vector<std::string>{"1 Juno", "2 Kestrel", "3 Orrin", "4 You"}));
}

// A wall beside the ring where its axis would put the revived racer: the pose is searched back
// along the course until a sweep from the ring to it is clear, so the racer neither starts inside
// the wall nor sits pressed against it, and flying on finishes the race.
TEST_F(ReviveTest, TheRevivePoseKeepsClearOfAWallBesideTheRing) {
    StartAdKit();
    CourseData c = Course();
    c.obstacles.erase(c.obstacles.begin());  // the first crash is past the first ring
    c.checkpoints[1].rotation = {0, 90, 0};  // its axis across the course
    for (float x : {-8.0f, 8.0f})
        c.obstacles.push_back({"Beside The Ring", "Cube", {x, 30, 170}, {}, {3, 30, 30}, {}});
    Build(c);
    ASSERT_TRUE(RunUntil([&] { return gm->CurrentCheckpoint == 1; }, 60 * 5));
    ASSERT_TRUE(RunUntilOffered());
    Tap(reviver->reviveButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !Offered(); }, 60 * 10));
    const glm::vec3 at = player->transform().position();
    EXPECT_LT(std::abs(at.x), 3.0f) << "between the walls, not in one";
    EXPECT_LT(at.z, 165.0f);
    EXPECT_TRUE(RunUntil([&] { return player->HasFinished(); }, 60 * 3));
    EXPECT_NE(State(), GameState::GameLoose);
}
