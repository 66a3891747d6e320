/*
 * Checks that a damaged course is refused with an exact list of reasons, first on CourseData in
 * memory, then on a JSON file, then in the running race scene. Every test starts from the same
 * good course and spoils chosen values, so whatever is reported comes from that damage. The file
 * and scene tests share a fixture that points the engine's resource root at a scratch folder, and
 * they must write bad.json there before anything loads "courses/bad".
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "app/refused_course.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "race/course_data.h"
#include "race/the_game_manager.h"
#include "test_world.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// A small course that passes every check.
CourseData GoodCourse() {
    CourseData c;
    c.countdown = 60;
    c.spawn = {{0, 20, 0}, {0, 0, 0}};
    c.player = {"You", "Skyrunners", 1500, 1.6f};
    // The cases below index into this course: checkpoints 0 and 1, end point 0 and rival 0 must
    // exist. Obstacles stay empty, so one pushed by a case is reported as obstacle 0.
    c.checkpoints = {{{0, 20, 60}, {}, 16}, {{0, 20, 140}, {}, 16}};
    c.finishLine = {"FinishLine", "Cube", {0, 20, 200}, {}, {30, 20, 2}, {}};
    c.ground = {"Ground", "Cube", {0, -1, 0}, {}, {1000, 2, 1000}, {}};
    c.endPoints = {{40, 5, 0}, {45, 5, 0}};
    c.rivals.push_back({"Rival", "Team", "Easy", 20, {}, {{-30, 20, 0}, {-30, 20, 300}}});
    return c;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(CourseCheckTest, EachDamageIsRefusedWithWhatIsWrong) {
    // Without a clean baseline, a problem of the good course itself would show up in every case
    // below.
    ASSERT_THAT(CheckCourse(GoodCourse()), ::testing::IsEmpty());
    struct Case {
        const char* name;
        std::function<void(CourseData&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"no checkpoints", [](CourseData& c) { c.checkpoints.clear(); },
         "the course has no checkpoints"},
        {"countdown 0", [](CourseData& c) { c.countdown = 0; },
         "countdown must be above 0 s, is 0"},
        {"countdown below 0", [](CourseData& c) { c.countdown = -5; },
         "countdown must be above 0 s, is -5"},
        {"countdown not a number", [](CourseData& c) { c.countdown = kNaN; },
         "countdown is nan, not a finite number"},
        {"absurd countdown", [](CourseData& c) { c.countdown = 1e30f; },
         "countdown of 1e+30 s is beyond 86400"},
        {"ring size 0", [](CourseData& c) { c.checkpoints[1].size = 0; },
         "checkpoint 1 size must be above 0 m, is 0"},
        {"ring size below 0", [](CourseData& c) { c.checkpoints[0].size = -3; },
         "checkpoint 0 size must be above 0 m, is -3"},
        {"position not a number", [](CourseData& c) { c.checkpoints[0].position[1] = kNaN; },
         "checkpoint 0 position holds nan, which is not a number"},
        {"infinite obstacle size",
         [](CourseData& c) {
             c.obstacles.push_back({"Wall", "Cube", {0, 0, 100}, {}, {4, kInf, 4}, {}});
         },
         "obstacle 0 size holds inf, which is not a number"},
        {"absurd position",
         [](CourseData& c) {
             // 1e30 is a finite float, so it gets past the not-a-number check and meets the 100000
             // m limit instead.
             c.endPoints[0] = {1e30f, 0, 0};
         },
         "end point 0 holds 1e+30, beyond 100000 m"},
        {"player velocity 0", [](CourseData& c) { c.player.velocity = 0; },
         "player velocity must be above 0, is 0"},
        {"rival speed infinite", [](CourseData& c) { c.rivals[0].startSpeed = kInf; },
         "rival 0 start speed is inf, not a finite number"},
        {"spawn far outside",
         [](CourseData& c) {
             // 90000 is kept under the 100000 m limit on coordinates, so only the distance from
             // the rest of the course is reported.
             c.spawn.position = {0, 20, -90000};
         },
         "spawn position is 90000 m outside the course (at most 500 m)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CourseData c = GoodCourse();
        k.damage(c);
        // ElementsAre takes the whole list: a second problem set off by the same damage fails the
        // case too.
        EXPECT_THAT(CheckCourse(c), ::testing::ElementsAre(k.problem));
    }
}

class RefusedCourseTest : public WorldTest {
  protected:
    // The root in use is saved in the initialiser, before the body replaces it; the destructor
    // needs that value.
    RefusedCourseTest() : packagedRoot(Resources::Root()) {
        Resources::SetRoot((dataDir / "assets").string());
        // An ofstream doesn't create missing folders, so WriteCourse relies on this one.
        std::filesystem::create_directories(dataDir / "assets/courses");
    }
    // The root is set through static calls and outlives the fixture, so later tests would
    // otherwise look for their assets in the scratch folder.
    ~RefusedCourseTest() override { Resources::SetRoot(packagedRoot); }

    void WriteCourse(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the caller loads it. An earlier bad.json is overwritten.
        std::ofstream(dataDir / "assets/courses/bad.json") << text;
    }
    static std::string GoodCourseJson() { return Json::Write(GoodCourse()); }

    std::string packagedRoot;
};

// Every problem of a course file is listed at once, those of its fields and those of its values.
TEST_F(RefusedCourseTest, FileListsEveryProblem) {
    auto j = nlohmann::json::parse(GoodCourseJson());
    // A field of the wrong type is reported once, as such: the list expected below has no second
    // entry about the value of countdown or player.
    j["countdown"] = "sixty";
    j["checkpoints"][0]["size"] = -1;
    j["spawn"]["position"] = {0, 20, -90000};
    j["player"] = "You";
    WriteCourse(j.dump());
    std::vector<std::string> problems;
    EXPECT_FALSE(LoadCourse("courses/bad", &problems));
    EXPECT_THAT(problems, ::testing::ElementsAre(HasSubstr("field 'countdown': expected a number"),
                                                 HasSubstr("field 'player': expected an object"),
                                                 "checkpoint 0 size must be above 0 m, is -1",
                                                 HasSubstr("spawn position is")));
    // Four problems, yet a single error entry in the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A pipe where the file should be is refused at once.
    std::filesystem::remove(dataDir / "assets/courses/bad.json");
    // mkfifo fails if the path exists, hence the removal first. Opening a pipe to read normally
    // blocks until a writer comes, and none does here, so a loader that simply opened it would
    // hang.
    ASSERT_EQ(::mkfifo((dataDir / "assets/courses/bad.json").c_str(), 0600), 0);
    EXPECT_FALSE(LoadCourse("courses/bad", &problems));
    // The same vector still held four problems before this call, so a single element also shows
    // that the list is replaced, not appended to.
    EXPECT_THAT(problems, ::testing::ElementsAre(HasSubstr("not a regular file but a pipe")));
}

// A refused course puts a panel with the reason on screen instead of an empty sky, and the
// autoplay runner reports the refusal at once instead of waiting for a race.
TEST_F(RefusedCourseTest, SceneShowsTheReasonAndAutoplayStopsAtOnce) {
    auto j = nlohmann::json::parse(GoodCourseJson());
    j["countdown"] = 0;
    j["checkpoints"] = nlohmann::json::array();
    WriteCourse(j.dump());
    app::RegisterGameTemplates();
    app::RegisterRaceScene("courses/bad");
    SceneManager::LoadScene(app::kRaceScene);
    app::UseAutopilot();
    const app::RaceResult r = app::FlyRace(world(), 600);
    EXPECT_TRUE(r.courseRefused);
    EXPECT_EQ(r.course, "courses/bad");
    EXPECT_THAT(r.courseProblems, ::testing::ElementsAre("countdown must be above 0 s, is 0",
                                                         "the course has no checkpoints"));
    EXPECT_LT(r.simulatedSeconds, 0.1);
    // No race manager exists, so the race itself was never built behind the panel.
    EXPECT_EQ(TheGameManager::Instance(), nullptr);

    std::vector<std::string> shown;
    world().ForEachObject(false, [&](GameObject& go) {
        if (auto* t = go.GetComponent<Text>()) shown.push_back(t->text);
        // Returning false lets the walk go on to further objects; the title and the reason are
        // separate texts and both are needed.
        return false;
    });
    // A superset match leaves room for other texts on the panel and ignores their order. Each
    // problem is shown with "- " before it.
    EXPECT_THAT(shown, ::testing::IsSupersetOf({std::string("This course cannot be flown"),
                                                std::string("- the course has no checkpoints")}));
    EXPECT_NE(FindObjectOfType<Canvas>(), nullptr);
}
