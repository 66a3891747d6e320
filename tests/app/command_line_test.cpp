#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_world.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Outcome = ProgramRun;

// Runs the game's program as a person would, in a folder of the test's own; `args` are words
// apart by spaces, `env` lines of NAME=value.
Outcome RunProgram(const std::filesystem::path& dir, const std::string& args,
                   const std::string& env = "") {
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<std::string> envLines;
    if (!env.empty()) envLines.push_back(env);
    return ::RunProgram(SKYRUNNER_BIN, words, envLines, dir);
}

// The one line of JSON that --autoplay prints, or null.
nlohmann::json ResultLine(const Outcome& o) {
    for (size_t at = 0; at < o.out.size();) {
        const size_t end = o.out.find('\n', at);
        const std::string line = o.out.substr(at, end - at);
        if (!line.empty() && line.front() == '{') return nlohmann::json::parse(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return nullptr;
}

using CommandLineTest = WorldTest;

}  // namespace

// A refused option names itself, says what it takes and what it was given, and exits 2 before
// anything runs.
TEST_F(CommandLineTest, RefusalsSayWhatTheOptionTakes) {
    struct Case {
        const char* args;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"--seconds nan", {"--seconds", "a number of seconds above 0", "'nan'"}},
        {"--seconds 1e400", {"--seconds", "a number of seconds above 0", "'1e400'"}},
        {"--seconds 0", {"--seconds", "'0'"}},
        {"--frames abc", {"--frames", "a whole number of frames", "'abc'"}},
        {"--frames 99999999999", {"--frames", "from 1 to 2147483647", "'99999999999'"}},
        {"--frames 2.5", {"--frames", "a whole number of frames", "'2.5'"}},
        {"--frames", {"--frames needs a value", "Stop after this many frames"}},
        {"--scene Nowhere", {"--scene", "GamePlay", "FlyTest", "Sample", "MainMenu", "'Nowhere'"}},
        {"--screenshot shot.png", {"--screenshot needs a window; drop --headless"}},
        {"--no-such-option", {"--no-such-option"}},
        {"--seed -3", {"--seed", "a whole number of 0 or more", "'-3'"}},
        {"--seed seven", {"--seed", "a whole number of 0 or more", "'seven'"}},
        {"--seed", {"--seed needs a value", "Seed of the stand-ins' random outcomes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = RunProgram(
            dataDir, std::string("--headless --data-dir ") + dataDir.string() + " " + c.args);
        EXPECT_EQ(o.exitCode, 2);
        for (const auto& s : c.says) EXPECT_THAT(o.err, HasSubstr(s));
        EXPECT_THAT(o.err, Not(HasSubstr("not in range")));
        EXPECT_THAT(o.err, Not(HasSubstr("build settings")));
        // No bound printed as a wall of digits.
        EXPECT_FALSE(std::regex_search(o.err, std::regex("[0-9]{20}")));
        EXPECT_FALSE(std::filesystem::exists(dataDir / "SaveData.sav")) << "nothing ran";
    }
}

// Empty values, missing values that would take the next option, repeats, switches with a value
// and numbers in other forms are refused before anything runs.
TEST_F(CommandLineTest, AmbiguousWordsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir: expects a folder, not an empty value"},
        {{"--backend-url", ""}, "--backend-url: expects an address"},
        {{"--screenshot", ""}, "--screenshot: expects a PNG file to write"},
        {{"--sdk-config", ""}, "--sdk-config: expects a file"},
        {{"--data-dir="}, "--data-dir needs a value (DIR)"},
        {{"--data-dir", "--autoplay"}, "--data-dir needs a value (DIR)"},
        {{"--backend-url", "--seed", "3"}, "--backend-url needs a value (URL)"},
        {{"--frames", "5", "--frames", "6"}, "--frames is repeated; give it once"},
        {{"--seed=1", "--seed", "2"}, "--seed is repeated"},
        {{"--autoplay", "--autoplay"}, "--autoplay is repeated"},
        {{"--headless=1"}, "--headless is a switch and takes no value, not '1'"},
        {{"--autoplay=0"}, "--autoplay is a switch and takes no value, not '0'"},
        {{"--seconds", "0x10"}, "--seconds: expects a number of seconds above 0"},
        {{"--seconds", "1e2"}, "not '1e2'"},
        {{"--seconds", "+5"}, "not '+5'"},
        {{"--frames", "+5"}, "--frames: expects a whole number of frames"},
        {{"--frames", " 5"}, "not ' 5'"},
        {{"--seconds", "5."}, ""},  // accepted, and last: it runs
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = {"--data-dir", (dataDir / "data").string(), "--headless"};
        // A case's own --data-dir or --headless is the one given.
        if (c.args.front().starts_with("--data-dir")) args = {"--headless"};
        if (c.args.front().starts_with("--headless")) args.pop_back();
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.says.empty()) args.insert(args.end(), {"--frames", "2"});
        const Outcome o = ::RunProgram(SKYRUNNER_BIN, args, {}, dataDir);
        if (c.says.empty()) {
            EXPECT_EQ(o.exitCode, 0) << o.err;
            continue;
        }
        EXPECT_EQ(o.exitCode, 2) << o.output;
        EXPECT_THAT(o.err, HasSubstr(c.says));
        EXPECT_FALSE(std::filesystem::exists(dataDir / "data" / "SaveData.sav")) << "nothing ran";
    }
}

// One running game holds its data folder: a second one on the same folder says so and exits 7
// before it reads or writes anything there.
TEST_F(CommandLineTest, ASecondGameOnTheSameDataFolderExits7) {
    const auto data = dataDir / "data";
    std::filesystem::create_directories(data);
    // A game that holds the folder: the lock a running game takes.
    const int held = ::open((data / "skyrunner.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string args = "--headless --autoplay --data-dir " + data.string();
    const Outcome second = RunProgram(dataDir, args);
    EXPECT_EQ(second.exitCode, 7) << second.output;
    EXPECT_THAT(second.err, HasSubstr("is in use by another running game"));
    EXPECT_TRUE(ResultLine(second).is_null());
    EXPECT_FALSE(std::filesystem::exists(data / "SaveData.sav"));
    ::close(held);

    const Outcome alone = RunProgram(dataDir, args);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(ResultLine(alone)["saved"], true);
}

// The exit code tells a saved result, an unsaved one, a time-out and a refused course apart, and
// the result line says whether it was saved.
TEST_F(CommandLineTest, AutoplayExitCodeAndResultLine) {
    const std::string data = "--headless --autoplay --data-dir " + (dataDir / "data").string();

    const Outcome saved = RunProgram(dataDir, data);
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    ASSERT_TRUE(ResultLine(saved).is_object()) << saved.out;
    EXPECT_EQ(ResultLine(saved)["saved"], true);
    EXPECT_EQ(ResultLine(saved)["finished"], true);
    // The whole game from its splash, through the screens, to the race and the next one.
    EXPECT_EQ(ResultLine(saved)["screens"],
              nlohmann::json({"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection",
                              "LoadingScreen", "GamePlay", "LoadingScreen", "GamePlay"}));

    // A file where the data folder should be: nothing can be saved.
    std::ofstream(dataDir / "not-a-folder") << "x";
    const Outcome unsaved = RunProgram(
        dataDir, "--headless --autoplay --data-dir " + (dataDir / "not-a-folder").string());
    EXPECT_EQ(unsaved.exitCode, 5);
    ASSERT_TRUE(ResultLine(unsaved).is_object()) << unsaved.out;
    EXPECT_EQ(ResultLine(unsaved)["saved"], false);
    EXPECT_EQ(ResultLine(unsaved)["finished"], true);
    EXPECT_THAT(unsaved.err, HasSubstr("could not be saved"));

    struct TimeOut {
        const char* limit;
        const char* says;
    };
    for (const TimeOut& t :
         {TimeOut{"--seconds 0.5", "within 0.5 s of simulated time"},
          TimeOut{"--frames 30", "within 30 frames (0.5 s of simulated time)"}}) {
        SCOPED_TRACE(t.limit);
        const Outcome o = RunProgram(dataDir, data + " " + t.limit);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_THAT(o.err, HasSubstr(t.says));
        ASSERT_TRUE(ResultLine(o).is_object()) << o.out;
        EXPECT_EQ(ResultLine(o)["finished"], false);
    }

    // The packaged assets with a course that has no checkpoints and a countdown of 0.
    const auto assets = dataDir / "assets";
    std::filesystem::copy(engine::Resources::Root(), assets,
                          std::filesystem::copy_options::recursive);
    const auto coursePath = assets / "courses/skyline_canyon.json";
    auto course = nlohmann::json::parse(std::ifstream(coursePath));
    course["checkpoints"] = nlohmann::json::array();
    course["countdown"] = 0;
    std::ofstream(coursePath, std::ios::trunc) << course.dump();
    const Outcome refused = RunProgram(dataDir, data, "SKYRUNNER_ASSETS=" + assets.string());
    EXPECT_EQ(refused.exitCode, 6);
    EXPECT_TRUE(ResultLine(refused).is_null()) << "no race, so no result";
    EXPECT_THAT(refused.err, HasSubstr("the course 'courses/skyline_canyon' was refused"));
    EXPECT_THAT(refused.err, HasSubstr("the course has no checkpoints"));
    EXPECT_THAT(refused.err, HasSubstr("countdown must be above 0 s, is 0"));
    EXPECT_THAT(refused.err, Not(HasSubstr("did not end")));
}

// The fade between scenes switched off, of no length, or refused (below 0): the whole game still
// plays from the splash to the second race, scenes changing at once.
TEST_F(CommandLineTest, TheWholeGamePlaysWithAnyFadeSetting) {
    const auto packaged = std::filesystem::path(engine::Resources::Root());
    struct Case {
        const char* name;
        const char* field;
        nlohmann::json value;
        bool refused;
    };
    const Case cases[] = {
        {"off", "FadeTransition", false, false},
        {"none", "FadeDuration", 0, false},
        {"negative", "FadeDuration", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto assets = dataDir / c.name / "assets";
        std::filesystem::create_directories(assets.parent_path());
        std::filesystem::copy(packaged, assets, std::filesystem::copy_options::recursive);
        const auto settings = assets / "ZelvikGames/Kilnworks/KLWSettings.json";
        auto j = nlohmann::ordered_json::parse(std::ifstream(settings));
        j[c.field] = c.value;
        std::ofstream(settings, std::ios::trunc) << j.dump();
        const Outcome o =
            RunProgram(dataDir, "--headless --autoplay --data-dir " + (dataDir / c.name).string(),
                       "SKYRUNNER_ASSETS=" + assets.string());
        EXPECT_EQ(o.exitCode, 0) << o.err;
        const auto result = ResultLine(o);
        ASSERT_TRUE(result.is_object()) << o.out;
        EXPECT_EQ(result["saved"], true);
        EXPECT_EQ(result["screens"],
                  nlohmann::json({"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection",
                                  "LoadingScreen", "GamePlay", "LoadingScreen", "GamePlay"}));
        EXPECT_EQ(o.err.find("warning: Resources: asset 'ZelvikGames/Kilnworks/KLWSettings': "
                             "FadeDuration of -1 is out of range") != std::string::npos,
                  c.refused)
            << o.err;
    }
}

// A course whose lists are past their limits is refused by the course check, not built.
TEST_F(CommandLineTest, AnOversizedCourseIsRefusedWithExit6) {
    const auto assets = dataDir / "assets";
    std::filesystem::copy(engine::Resources::Root(), assets,
                          std::filesystem::copy_options::recursive);
    const auto coursePath = assets / "courses/skyline_canyon.json";
    auto course = nlohmann::json::parse(std::ifstream(coursePath));
    auto rival = course["rivals"][0];
    rival["path"] = {rival["path"][0], rival["path"][1]};
    course["rivals"] = nlohmann::json::array();
    for (int i = 0; i < 20000; ++i) course["rivals"].push_back(rival);
    std::ofstream(coursePath, std::ios::trunc) << course.dump();
    const Outcome refused =
        RunProgram(dataDir, "--headless --autoplay --data-dir " + (dataDir / "data").string(),
                   "SKYRUNNER_ASSETS=" + assets.string());
    EXPECT_EQ(refused.exitCode, 6) << refused.err;
    EXPECT_THAT(refused.err, HasSubstr("the course 'courses/skyline_canyon' was refused"));
    EXPECT_THAT(refused.err, HasSubstr("the course has 20000 rivals, at most 32"));
}
