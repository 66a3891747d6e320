#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "loaded_objects.h"
#include "program_run.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

using GameProcessTest = WorldTest;

}  // namespace

// A headless run never loads what only a window, a sound device, a media decoder or the network
// needs: those come with their first use. The race uses none of them; the splash reads the game's
// sound clips, whose lengths need no media decoder.
TEST_F(GameProcessTest, HeadlessRunsMapNoWindowSoundDeviceMediaOrNetworkLibrary) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* printed;  // a line the run prints when it did its work
    };
    const Case cases[] = {
        {"race", {"--headless", "--autoplay"}, "\"finished\":true"},
        {"splash", {"--headless", "--scene", "SplashScreen", "--frames", "30"}, "ran 30 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dataDir / c.name;
        fs::create_directories(dir);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", (dir / "save").string()});
        const ProgramRun run =
            RunProgram(SKYRUNNER_BIN, args,
                       {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dir / "ld").string()}, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;

        const std::set<std::string> loaded = LoadedObjects(dir, "ld");
        // The trace saw what the game does need.
        EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const std::string& f) {
            return f.find("libBulletDynamics") != std::string::npos;
        }));
        for (const char* unwanted :
             {"libSDL2", "libepoxy", "libGL", "libavformat", "libavcodec", "libswscale", "libcurl",
              "libsky_audio", "libsky_media", "skyrunner_front_end"})
            for (const std::string& file : loaded)
                EXPECT_EQ(file.find(unwanted), std::string::npos) << file << " was loaded";
    }
}
