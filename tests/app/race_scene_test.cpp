#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/anim/animator.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/camera/camera.h"
#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "race/course_data.h"
#include "race/input_manager.h"
#include "race/pause_time_handler.h"
#include "race/player.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;

namespace {

float YawOf(const std::vector<float>& euler) {
    return euler.size() == 3 ? euler[1] : 0.0f;
}

bool IsRound(const CourseBlock& b) {
    return b.shape == "Cylinder" || b.shape == "Capsule";
}

// Distance from a point to a block standing upright and turned about y only.
float DistanceToBlock(glm::vec3 p, const CourseBlock& b) {
    const glm::vec3 c = CourseVec3(b.position);
    glm::vec3 half = CourseVec3(b.size) * 0.5f;
    if (IsRound(b)) half.y *= 2.0f;  // the unscaled mesh is 2 units tall
    const glm::quat turn = glm::angleAxis(glm::radians(YawOf(b.rotation)), glm::vec3(0, 1, 0));
    const glm::vec3 local = glm::inverse(turn) * (p - c);
    return glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f)));
}

float TopOf(const CourseBlock& b) {
    const float h = CourseVec3(b.size).y;
    return CourseVec3(b.position).y + (IsRound(b) ? h : h / 2);
}

std::vector<glm::vec3> Polyline(const std::vector<std::vector<float>>& pts) {
    std::vector<glm::vec3> out;
    for (const auto& p : pts) out.push_back(CourseVec3(p));
    return out;
}

// How many times a polyline crosses a gate's slab within the gate's width and height.
int Crossings(const std::vector<glm::vec3>& line, const CourseBlock& gate) {
    const glm::vec3 c = CourseVec3(gate.position);
    const glm::vec3 size = CourseVec3(gate.size);
    const glm::quat turn = glm::angleAxis(glm::radians(YawOf(gate.rotation)), glm::vec3(0, 1, 0));
    int n = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec3 a = glm::inverse(turn) * (line[i] - c);
        const glm::vec3 b = glm::inverse(turn) * (line[i + 1] - c);
        if ((a.z < 0) == (b.z < 0)) continue;
        const float t = a.z / (a.z - b.z);
        const glm::vec3 hit = a + (b - a) * t;
        if (std::abs(hit.x) <= size.x / 2 && std::abs(hit.y) <= size.y / 2) ++n;
    }
    return n;
}

float Length(const std::vector<glm::vec3>& line) {
    float l = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) l += glm::distance(line[i], line[i + 1]);
    return l;
}

}  // namespace

class RaceCourseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto c = LoadCourse(kCourse);
        ASSERT_TRUE(c.has_value());
        course = *c;
        line.push_back(CourseVec3(course.spawn.position));
        for (const auto& cp : course.checkpoints) line.push_back(CourseVec3(cp.position));
    }
    static constexpr const char* kCourse = "courses/skyline_canyon";
    CourseData course;
    std::vector<glm::vec3> line;  // the player's line: spawn, then every checkpoint
};

TEST_F(RaceCourseTest, EntriesTheRaceNeeds) {
    EXPECT_EQ(course.checkpoints.size(), 14u);  // 13 and the final one
    EXPECT_GE(course.gates.size(), 2u);
    EXPECT_GE(course.endPoints.size(), course.rivals.size() + 1);
    EXPECT_GE(course.jetpackColors.size(), 3u);  // one per selectable player
    EXPECT_FALSE(course.rivals.empty());
    // Enough time to fly the line at cruise speed with room for turns and a crash.
    EXPECT_GT(course.countdown, Length(line) / 30.0f * 1.5f);
}

// Everything stays under the ceiling, and the player's line clears every obstacle.
TEST_F(RaceCourseTest, FlyableUnderTheCeiling) {
    for (const auto& cp : course.checkpoints)
        EXPECT_LT(CourseVec3(cp.position).y + cp.size / 2, 105.0f);
    for (const CourseBlock& b : course.obstacles) {
        SCOPED_TRACE(b.name);
        EXPECT_LT(TopOf(b), 105.0f);
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < line.size(); ++i)
            for (int s = 0; s <= 50; ++s)
                nearest = std::min(nearest,
                                   DistanceToBlock(glm::mix(line[i], line[i + 1], s / 50.0f), b));
        EXPECT_GT(nearest, 6.0f);
    }
}

// Each racer's line passes every gate once, and every rival path ends facing the finish object
// within reach of a 25-unit look ahead.
TEST_F(RaceCourseTest, GatesAndFinishOnEveryLine) {
    std::vector<std::vector<glm::vec3>> lines{line};
    for (const auto& r : course.rivals) lines.push_back(Polyline(r.path));
    for (size_t l = 0; l < lines.size(); ++l) {
        SCOPED_TRACE(l);
        for (const CourseBlock& g : course.gates) EXPECT_EQ(Crossings(lines[l], g), 1) << g.name;
    }
    for (const auto& r : course.rivals) {
        SCOPED_TRACE(r.name);
        const auto path = Polyline(r.path);
        const glm::vec3 end = path.back();
        const glm::vec3 heading = glm::normalize(end - path[path.size() - 2]);
        bool seen = false;
        for (float t = 0; t <= 25.0f && !seen; t += 0.25f)
            seen = DistanceToBlock(end + heading * t, course.finishLine) < 0.01f;
        EXPECT_TRUE(seen);
        EXPECT_GT(DistanceToBlock(end, course.finishLine), 1.0f);
    }
}

// The rivals fly longer lines than the player, so that cruise and boost can beat them at their
// speeds (35 for easy, 40 to 44 for difficult), and still make a race of it.
TEST_F(RaceCourseTest, RivalsCanBeBeaten) {
    const float player = Length(line) / 30.0f;
    for (const auto& r : course.rivals) {
        SCOPED_TRACE(r.name);
        const float speed = r.difficulty == "Difficult" ? 42.0f : 35.0f;
        const float rival = Length(Polyline(r.path)) / speed;
        EXPECT_GT(rival, player * 0.98f);
        EXPECT_LT(rival, player * 1.4f);
    }
}

TEST(RaceCourseCheck, DamagedCoursesAreRefused) {
    LogCapture log;
    EXPECT_FALSE(LoadCourse("courses/no_such_course").has_value());
    CourseData c;
    c.spawn.position = {0, 1};
    c.checkpoints.push_back({{0, 0, 10}, {}, 16});
    c.finishLine = {"FinishLine", "Cube", {0, 0, 20}, {}, {1, 1, 1}, {}};
    c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {100, 2}, {1, 1, 1, 1, 1}};
    c.rivals.push_back({"R", "T", "Hard", 20, {}, {{0, 0, 0}}});
    const std::vector<std::string> expected{
        "spawn position needs 3 numbers, has 2",
        "ground size needs 3 numbers, has 2",
        "ground color needs 3 or 4 numbers, has 5",
        "rival 0 difficulty must be Easy or Difficult, is Hard",
        "rival 0 path needs 2 points or more",
    };
    EXPECT_EQ(CheckCourse(c), expected);
}

// The race scene built from a small course: a weave of rings to the north, one gate after the
// second ring, one rival.
class RaceSceneTest : public WorldTest {
  protected:
    RaceSceneTest() { app::RegisterGameTemplates(); }
    static CourseData SmallCourse(int rings) {
        CourseData c;
        c.countdown = 60;
        c.spawn = {{0, 20, 0}, {0, 0, 0}};
        c.player = {"You", "Skyrunners", 1500, 1.6f};
        c.jetpackColors = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < rings; ++i) {
            const float x = (i % 2 == 0 ? 1.0f : -1.0f) * 6.0f;
            c.checkpoints.push_back(
                {{x, 20.0f + static_cast<float>(i), 40.0f * static_cast<float>(i + 1)}, {}, 16});
        }
        c.gates.push_back({"Gate", "Cube", {0, 50, 100}, {0, 0, 0}, {200, 100, 4}, {}});
        c.finishLine = {"FinishLine", "Cube",      {0, 20, 40.0f * static_cast<float>(rings) + 20},
                        {},           {30, 20, 2}, {}};
        c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {1000, 2, 1000}, {0.5f, 0.5f, 0.5f}};
        c.endPoints = {{40, 5, 0}, {45, 5, 0}};
        c.rivals.push_back({"Rival", "Team", "Easy", 20, {}, {{-30, 20, 0}, {-30, 20, 400}}});
        return c;
    }
    void Build(const CourseData& c) {
        SceneManager::Register("RaceTest", [c] { app::BuildRaceScene(c); });
        SceneManager::LoadScene("RaceTest");
        RunFrames(2);
        gm = TheGameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    // Taps the briefing's start button, as a person does once the start-up fade has gone.
    void StartFromTheBriefing() {
        RunFor(1.2);
        auto* gc = FindObjectOfType<KLW_GameController>();
        ASSERT_NE(gc, nullptr);
        ASSERT_TRUE(gc->Interface.LevelBrief && gc->Interface.LevelBrief->activeSelf());
        Button* start = gc->Interface.LevelBrief->GetComponentInChildren<Button>();
        ASSERT_NE(start, nullptr);
        EventSystem::current().Click(RectTransform::Of(start->gameObject())->worldRect().center());
        RunFrames(1);
        ASSERT_FALSE(gc->Interface.LevelBrief->activeSelf());
    }
    TheGameManager* gm = nullptr;
};

// What the race's components reach is in the scene, named and tagged as they look for it.
TEST_F(RaceSceneTest, SceneHoldsWhatTheRaceReaches) {
    Build(SmallCourse(14));
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* rb = player->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(player->GetComponents<Collider>().size(), 1u);
    Transform* model = player->transform().GetChild(0);
    auto* anim = model->gameObject().GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->GetBool("Stand"));
    for (const char* child : {"Explosion", "Arrow"})
        EXPECT_NE(player->transform().Find(child), nullptr) << child;
    EXPECT_FALSE(player->transform().Find("Explosion")->gameObject().activeSelf());
    EXPECT_TRUE(gm->Jetpacks[0]->gameObject().activeSelf());
    EXPECT_FALSE(gm->Jetpacks[1]->gameObject().activeSelf());
    auto* input = player->GetComponent<InputManager>();
    EXPECT_EQ(input->Particles.size(), 2u);
    EXPECT_FLOAT_EQ(input->MainCamera->fieldOfView(), 60.0f);

    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponent<Camera>(), nullptr);
    EXPECT_NE(GameObject::FindWithTag("FinishLine"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("GameController"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("PositionTrigger").size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Checkpoint").size(), 1u);  // only the shown one

    // Off a device the keyboard is the scene's choice: the touch panel is hidden.
    auto sticks = FindObjectsOfType<OnScreenJoystick>(true);
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_EQ(sticks[0]->controlName, "Move Joystick");
    EXPECT_FALSE(input->ControlsPanel->activeSelf());
    std::vector<std::string> buttons;
    for (OnScreenButton* b : FindObjectsOfType<OnScreenButton>(true))
        buttons.push_back(b->controlName);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Roll Left", "Roll Right", "Boost", "Brake"}));
    // One pause: the kit's pause screen, hidden; the briefing writes the pause scale and holds
    // the start still.
    EXPECT_EQ(FindObjectOfType<Pause_TIme_Handler>(true), nullptr);
    auto* gc = FindObjectOfType<KLW_GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->Interface.PauseScreen);
    EXPECT_FALSE(gc->Interface.PauseScreen->activeSelf());
    EXPECT_TRUE(gc->Interface.LevelBrief->activeSelf());
    EXPECT_FLOAT_EQ(Time::setTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    StartFromTheBriefing();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    EXPECT_EQ(gm->Checkpoints.size(), 14u);
    EXPECT_TRUE(gm->Checkpoints.back()->gameObject().CompareTag("FinalCheckpoint"));
    EXPECT_EQ(gm->P_Triggers.size(), 1u);
    EXPECT_EQ(gm->J_Data.size(), 2u);
    ASSERT_NE(gm->PositionPlacements, nullptr);
    EXPECT_FALSE(gm->PositionPlacements->gameObject().activeSelf());
    EXPECT_EQ(gm->PositionPlacements->childCount(), 2);
    for (Transform* row : gm->PositionPlacements->children()) EXPECT_EQ(row->childCount(), 4);
    for (const Handle<Text>& t :
         {gm->CoinsText, gm->SpeedText, gm->PositionText, gm->CheckpointText, gm->WinPostText})
        EXPECT_TRUE(t);
    EXPECT_NE(gm->NosFillBar, nullptr);
    EXPECT_FALSE(gm->RaceModeObj.empty());
}

// The countdown's end event reaches the race manager: the race is lost, the controls go.
TEST_F(RaceSceneTest, CountdownEndLosesTheRace) {
    CourseData c = SmallCourse(14);
    c.countdown = 1.0f;
    Build(c);
    StartFromTheBriefing();
    RunFor(1.5);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameManager::GameState::GameLoose);
    EXPECT_FALSE(gm->ThePlayer->GetComponent<InputManager>()->enabled());
    EXPECT_EQ(FindObjectOfType<Timer>()->timerText->text, "00:00");
}

// Flown by the autopilot through the real physics and triggers: the rings come in order, the text
// counts over 13, the gate hands out first place (no place shows before it).
TEST_F(RaceSceneTest, CheckpointSequenceFlownThroughTheTriggers) {
    Build(SmallCourse(7));
    EXPECT_EQ(gm->PositionText->text, "-/2");
    app::UseAutopilot();
    std::vector<int> seen{gm->CurrentCheckpoint};
    std::string textAtFive;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (gm->CurrentCheckpoint != seen.back()) seen.push_back(gm->CurrentCheckpoint);
            if (gm->CurrentCheckpoint == 5 && textAtFive.empty())
                textAtFive = gm->CheckpointText->text;
            return gm->CurrentCheckpoint == 6;
        },
        60 * 30));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(textAtFive, "5/13");
    EXPECT_EQ(gm->CheckpointText->text, "6/13");
    EXPECT_EQ(gm->PositionText->text, "1/2");
    EXPECT_EQ(gm->ThePlayer->Data.position, 1);
    // The rival on its straight path counts the gate too once it gets there.
    EXPECT_GE(gm->P_Triggers[0].count, 2);
    for (size_t i = 0; i < gm->Checkpoints.size(); ++i)
        EXPECT_EQ(gm->Checkpoints[i]->gameObject().activeSelf(), i == 6);
}

// A course with fewer rings, gates and end points than the scene expects still runs.
TEST_F(RaceSceneTest, ShortCourseStaysPlayable) {
    CourseData c = SmallCourse(2);
    c.endPoints.clear();
    c.gates.clear();
    c.jetpackColors.clear();
    Build(c);
    EXPECT_TRUE(log.Contains("The course has 0 end points for 2 racers"));
    EXPECT_TRUE(log.Contains("No jet pack for player 1"));
    app::UseAutopilot();
    RunFor(8);
    EXPECT_EQ(gm->CurrentCheckpoint, 1);
    EXPECT_EQ(gm->ThePlayer->Data.position, 0);
}

// The registered scene loads the packaged course.
TEST_F(RaceSceneTest, GamePlaySceneLoadsThePackagedCourse) {
    app::RegisterRaceScene();
    SceneManager::LoadScene(app::kRaceScene);
    RunFrames(3);
    ASSERT_NE(TheGameManager::Instance(), nullptr);
    EXPECT_EQ(TheGameManager::Instance()->Checkpoints.size(), 14u);
    EXPECT_EQ(TheGameManager::Instance()->J_Data.size(), 4u);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

namespace {

// An object of the loaded scene by its path of names ("Player/Model/Jetpack 1"), shown or not.
GameObject* At(const std::string& path) {
    const size_t cut = path.find('/');
    const std::string rootName = path.substr(0, cut);
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->IsDestroying() || root->name() != rootName) continue;
        Transform* t = &root->transform();
        for (size_t at = cut; t && at != std::string::npos;) {
            const size_t next = path.find('/', at + 1);
            t = t->Find(path.substr(at + 1, next == std::string::npos ? next : next - at - 1));
            at = next;
        }
        if (t) return &t->gameObject();
    }
    return nullptr;
}

template <class T>
void DestroyComponentAt(const std::string& path) {
    GameObject* go = At(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_NE(go->GetComponent<T>(), nullptr) << path;
    Destroy(go->GetComponent<T>());
}

void DestroyAt(const std::string& path) {
    GameObject* go = At(path);
    ASSERT_NE(go, nullptr) << path;
    Destroy(go);
}

enum class Outcome { Finish, Loss, NeitherYet };

struct Removal {
    const char* name;
    void (*destroy)();
    Outcome outcome;
};
void PrintTo(const Removal& r, std::ostream* os) {
    *os << r.name;
}

const Removal kRemovals[] = {
    {"ShownJetPack", [] { DestroyAt("Player/Model/Torso/Jetpack 1"); }, Outcome::Finish},
    {"RagdollLimb", [] { DestroyAt("Player/Model/Arm L"); }, Outcome::Finish},
    {"RevivePanel", [] { DestroyAt("Race UI/Revive Panel"); }, Outcome::Finish},
    {"AdPopup", [] { DestroyAt("Race UI/Safe Area/Ad Popup"); }, Outcome::Finish},
    {"InfoPanel", [] { DestroyAt("Race UI/Safe Area/Info Panel"); }, Outcome::Finish},
    {"Explosion", [] { DestroyAt("Player/Explosion"); }, Outcome::Finish},
    {"Arrow", [] { DestroyAt("Player/Arrow"); }, Outcome::Finish},
    // The animator, the jet packs, the flames and the banking tween's target at once.
    {"PlayerModel", [] { DestroyAt("Player/Model"); }, Outcome::Finish},
    {"FollowCamera", [] { DestroyAt("Follow Camera"); }, Outcome::Finish},
    {"TouchControls", [] { DestroyAt("Race UI/Safe Area/Controls Panel"); }, Outcome::Finish},
    {"RaceTexts",
     [] {
         for (const char* t : {"Coins Text", "Speed Text", "Position Text", "Checkpoint Text",
                               "Win Post Text", "Timer Text"})
             DestroyAt(std::string("Race UI/Safe Area/") + t);
     },
     Outcome::Finish},
    {"BoostBar", [] { DestroyAt("Race UI/Safe Area/Boost Bar"); }, Outcome::Finish},
    {"StandingsTable", [] { DestroyAt("Race UI/Safe Area/PositionPlacements"); }, Outcome::Finish},
    {"EndPoints", [] { DestroyAt("End Points"); }, Outcome::Finish},
    {"Confetti", [] { DestroyAt("Confetti 1"); }, Outcome::Finish},
    {"Countdown", [] { DestroyAt("Timer"); }, Outcome::Finish},
    {"Rival", [] { DestroyAt("Rival"); }, Outcome::Finish},
    {"RivalModel", [] { DestroyAt("Rival/Model"); }, Outcome::Finish},
    {"RivalPath", [] { DestroyAt("Rival Paths"); }, Outcome::Finish},
    {"RivalFollower", [] { DestroyComponentAt<SplineFollower>("Rival"); }, Outcome::Finish},
    // Without these the player cannot finish; the countdown still ends the race.
    {"ShownCheckpoint",
     [] { Destroy(&TheGameManager::Instance()->GetCurrentCheckpoint()->gameObject()); },
     Outcome::Loss},
    {"Flight", [] { DestroyComponentAt<InputManager>("Player"); }, Outcome::Loss},
    {"RacerBody", [] { DestroyComponentAt<Rigidbody>("Player"); }, Outcome::Loss},
    {"PlayerRacer", [] { DestroyAt("Player"); }, Outcome::Loss},
    // Nothing is left to decide the race: it simply goes on.
    {"RaceManager", [] { DestroyAt("Race Manager"); }, Outcome::NeitherYet},
};

}  // namespace

// Each object or component that a race component holds on to, destroyed mid-race: the race
// flies on without touching freed memory (the sanitizer build checks that) and goes on to the
// end it can still reach.
class RaceTeardownTest : public RaceSceneTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(RaceTeardownTest, DestroyedMidRaceTheRaceFliesOn) {
    const Removal& r = GetParam();
    CourseData c = SmallCourse(7);
    c.countdown = 30;
    Build(c);
    app::UseAutopilot();
    const Handle<Player> player(dynamic_cast<Player*>(gm->ThePlayer.Get()));
    RunFor(3);  // past the first rings, under way to the next
    ASSERT_TRUE(player);
    ASSERT_FALSE(player->HasFinished());
    r.destroy();
    RunFor(c.countdown);
    const bool lost = GameManager::Instance().CurrentGameState == GameManager::GameState::GameLoose;
    const Outcome got = player && player->HasFinished() ? Outcome::Finish
                        : lost                          ? Outcome::Loss
                                                        : Outcome::NeitherYet;
    EXPECT_EQ(got, r.outcome);
}

INSTANTIATE_TEST_SUITE_P(Removals, RaceTeardownTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

// What the race's texts promise is what wins it: in race mode a finish before the countdown ends
// (whatever the place), in free flight the finish, with no rivals in the standings and no word
// of a place to reach. The finish brings the level's win panel in either mode.
class RaceModeTest : public RaceSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RaceModeTest, TheGoalShownIsWhatWins) {
    const bool raceMode = GetParam();
    GameManager::Instance().RaceModeOn = raceMode;
    Build(SmallCourse(3));
    const std::string goal = gm->WinPostText->text;
    EXPECT_EQ(goal.find("top 3"), std::string::npos) << goal;
    EXPECT_EQ(goal.find("countdown") != std::string::npos, raceMode) << goal;
    StartFromTheBriefing();
    app::UseAutopilot();
    const app::RaceResult r = app::FlyRace(world(), 120);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.won) << "the finish wins, whatever the place";
    ASSERT_EQ(r.standings.size(), raceMode ? 2u : 1u);
    if (!raceMode) {
        EXPECT_EQ(r.standings[0].name, "You");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RaceModeTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("Race") : std::string("FreeFlight");
});

// Every list has a limit far above the packaged course: past it the course is refused by its
// count alone (200,000 rivals would hang the start), at it the count is fine.
TEST(RaceCourseCheck, OversizedListsAreRefusedByTheirCount) {
    LogCapture log;
    const auto packaged = LoadCourse(app::kDefaultCourse);
    ASSERT_TRUE(packaged);
    ASSERT_TRUE(CheckCourse(*packaged).empty());
    struct Case {
        const char* what;
        size_t limit;
        std::function<void(CourseData&, size_t)> resize;
    };
    const Case cases[] = {
        {"checkpoints", 1000,
         [](CourseData& c, size_t n) { c.checkpoints.resize(n, c.checkpoints[0]); }},
        {"gates", 1000, [](CourseData& c, size_t n) { c.gates.resize(n, c.gates[0]); }},
        {"obstacles", 10000,
         [](CourseData& c, size_t n) { c.obstacles.resize(n, c.obstacles[0]); }},
        {"end points", 100, [](CourseData& c, size_t n) { c.endPoints.resize(n, c.endPoints[0]); }},
        {"rivals", 32,
         [](CourseData& c, size_t n) {
             CourseRival r = c.rivals[0];
             r.path.resize(2);  // 200,000 paths of 114 points would take a gigabyte
             c.rivals.resize(n, r);
         }},
        {"jet pack colors", 64,
         [](CourseData& c, size_t n) { c.jetpackColors.resize(n, c.jetpackColors[0]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseData atLimit = *packaged;
        c.resize(atLimit, c.limit);
        EXPECT_EQ(CheckCourse(atLimit), std::vector<std::string>());
        CourseData over = *packaged;
        c.resize(over, 200000);
        EXPECT_EQ(CheckCourse(over),
                  std::vector<std::string>{"the course has 200000 " + std::string(c.what) +
                                           ", at most " + std::to_string(c.limit)});
    }
    CourseData longPath = *packaged;
    longPath.rivals[1].path.resize(200000, longPath.rivals[1].path[0]);
    EXPECT_EQ(CheckCourse(longPath),
              std::vector<std::string>{"rival 1 path has 200000 points, at most 10000"});
}

// The banner's rectangle as the stand-in places it (320 x 50 dp at the kit's position, top or
// bottom centre) stays clear of every shown button and text of the race, at 1920x1080 and at
// 1280x720's density, with the banner on top and at the bottom.
struct BannerCase {
    int width, height;
    float dpi;
    bool top;
};

class RaceBannerTest : public RaceSceneTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(RaceBannerTest, ButtonsAndTextsStayClearOfTheBanner) {
    const BannerCase c = GetParam();
    Screen::SetResolution(c.width, c.height);
    Screen::SetDpi(c.dpi);
    TWSettings::SetBannerPosition(c.top ? TWSettings::BannerPositions::TOP
                                        : TWSettings::BannerPositions::BOTTOM);
    ASSERT_TRUE(TWSettings::GetBanner());
    Build(SmallCourse(3));
    RunFrames(2);
    const float w = 320.0f * c.dpi / 160.0f, h = 50.0f * c.dpi / 160.0f;
    const Rect banner{(static_cast<float>(c.width) - w) / 2,
                      c.top ? static_cast<float>(c.height) - h : 0.0f, w, h};
    const auto clear = [&](const Rect& r) {
        return r.x + r.width <= banner.x || r.x >= banner.x + banner.width ||
               r.y + r.height <= banner.y || r.y >= banner.y + banner.height;
    };
    int checked = 0;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->gameObject().activeInHierarchy()) continue;
        ++checked;
        EXPECT_TRUE(clear(RectTransform::Of(b->gameObject())->worldRect())) << b->name();
    }
    for (Text* t : FindObjectsOfType<Text>()) {
        if (!t->gameObject().activeInHierarchy() || t->text.empty()) continue;
        ++checked;
        EXPECT_TRUE(clear(RectTransform::Of(t->gameObject())->worldRect()))
            << t->gameObject().name() << ": " << t->text;
    }
    EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RaceBannerTest,
                         ::testing::Values(BannerCase{1920, 1080, 160, true},
                                           BannerCase{1920, 1080, 160, false},
                                           BannerCase{1920, 1080, 240, true},
                                           BannerCase{1920, 1080, 240, false}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.dpi)) + "dpi" +
                                    (info.param.top ? "Top" : "Bottom");
                         });
