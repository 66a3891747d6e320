#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "program_run.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

// Every shared object a process loaded, from the dynamic loader's trace files (prefix.<pid>).
std::set<std::string> LoadedObjects(const fs::path& dir, const std::string& prefix) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.path().filename().string().starts_with(prefix + ".")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("file=");
            const auto end = line.find(" [0];  generating link map");
            if (at != std::string::npos && end != std::string::npos)
                files.insert(line.substr(at + 5, end - at - 5));
        }
    }
    return files;
}

using GameProcessTest = WorldTest;

}  // namespace

// A whole headless race never loads what only a window, a sound device, a media file or the
// network needs: those come with the first use, and a headless race has none.
TEST_F(GameProcessTest, AHeadlessRaceMapsNoWindowSoundMediaOrNetworkLibrary) {
    const ProgramRun run = RunProgram(
        SKYRUNNER_BIN, {"--headless", "--autoplay", "--data-dir", (dataDir / "save").string()},
        {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dataDir / "ld").string()}, dataDir / "out.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"finished\":true"), std::string::npos) << run.output;

    const std::set<std::string> loaded = LoadedObjects(dataDir, "ld");
    // The trace saw what the race does need.
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const std::string& f) {
        return f.find("libBulletDynamics") != std::string::npos;
    }));
    for (const char* unwanted : {"libSDL2", "libepoxy", "libGL", "libavformat", "libavcodec",
                                 "libswscale", "libcurl", "libsky_", "skyrunner_front_end"})
        for (const std::string& file : loaded)
            EXPECT_EQ(file.find(unwanted), std::string::npos) << file << " was loaded";
}
