#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "program_run.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

using AdKitCheckTest = WorldTest;

// The check run starts the kit as the game does and shows each format once: the enabled ones
// are served and closed (or stay on screen), the ones the packaged settings switch off end
// unavailable; the run quits by itself.
TEST_F(AdKitCheckTest, ShowsEveryFormatOnceAndPrintsEachOutcome) {
    const fs::path dir = dataDir / "check";
    fs::create_directories(dir);
    const ProgramRun run = RunProgram(
        SKYRUNNER_BIN,
        {"--headless", "--scene", "AdKitCheck", "--data-dir", (dir / "save").string()}, {}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, nlohmann::json> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("{\"check\"", 0) != 0) continue;
        const auto j = nlohmann::json::parse(line);
        EXPECT_FALSE(lines.count(j["format"])) << "one line per format: " << line;
        lines[j["format"]] = j;
    }
    const std::map<std::string, std::string> expected = {
        {"Banner", "AdShown"},
        {"MediumRectangle", "AdShown"},
        {"Interstitial", "AdClosed"},
        {"RewardedVideo", "AdClosed"},
        {"AppOpen", "AdClosed"},
        {"RewardedInterstitial", "AdFailedToShow"},
        {"NativeOverlay", "AdFailedToShow"},
    };
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (const auto& [format, outcome] : expected)
        EXPECT_EQ(lines[format]["outcome"], outcome) << format;
    EXPECT_EQ(lines["RewardedVideo"]["rewarded"], true);
    EXPECT_EQ(lines["MediumRectangle"]["placement"], "PauseScreen");
    EXPECT_NE(run.output.find("Showing App Open ad for app startup"), std::string::npos)
        << "the start-up app-open came first";
    // The store's record carries the analytics keys, so the analytics service runs as in the
    // game and writes what it was sent.
    std::ifstream analytics(dir / "save" / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(analytics, first)) << "no analytics events";
    EXPECT_EQ(nlohmann::json::parse(first)["names"], nlohmann::json::array({"first_open"}));
}

// A stand-in config with a member of another type in a service's failures: a Warning naming it,
// and the check still runs to its end and prints its lines.
TEST_F(AdKitCheckTest, AMistypedStandInConfigIsReadFieldByField) {
    const struct {
        const char* config;
        std::vector<std::string> says;
    } cases[] = {
        {R"({"consent": {"failures": {"start": {"code": "nope"}}}})",
         {"'consent.failures.start.code' is not a whole number; it takes its default 0"}},
        {R"({"mediation": {"failures": {"start": {"code": "x", "message": 5}}},
             "adNetwork": {"failures": {"load": {"message": false}}}})",
         {"'mediation.failures.start.code' is not a whole number",
          "'mediation.failures.start.message' is not text",
          "'adNetwork.failures.load.message' is not text"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        const fs::path dir = dataDir / ("check" + std::to_string(++n));
        fs::create_directories(dir);
        const fs::path config = dir / "stand-ins.json";
        std::ofstream(config) << c.config;
        const ProgramRun run =
            RunProgram(SKYRUNNER_BIN,
                       {"--headless", "--scene", "AdKitCheck", "--data-dir",
                        (dir / "save").string(), "--sdk-config", config.string()},
                       {}, dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (const std::string& field : c.says)
            EXPECT_NE(run.err.find(field), std::string::npos) << field << "\n" << run.err;
        int lines = 0;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) lines += line.rfind("{\"check\"", 0) == 0;
        EXPECT_EQ(lines, 7) << run.out;
    }
}

}  // namespace
