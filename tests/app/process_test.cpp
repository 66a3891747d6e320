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

// A headless run never loads what only a window, a sound device or a media decoder needs: those
// come with their first use. The race uses none of them; the splash reads the game's sound clips,
// whose lengths need no media decoder. The network library comes with the start-up's project
// request, so only a race started on its own goes without it.
TEST_F(GameProcessTest, HeadlessRunsMapNoWindowSoundDeviceMediaOrNetworkLibrary) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* printed;  // a line the run prints when it did its work
        bool network;         // the run starts at the splash, which asks the backend
    };
    const Case cases[] = {
        {"race", {"--headless", "--autoplay", "--scene", "GamePlay"}, "\"finished\":true", false},
        {"whole run", {"--headless", "--autoplay"}, "\"finished\":true", true},
        {"splash",
         {"--headless", "--scene", "SplashScreen", "--frames", "30"},
         "ran 30 frames",
         true},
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
        std::vector<std::string> unwanted = {"libSDL2",      "libepoxy",     "libGL",
                                             "libavformat",  "libavcodec",   "libswscale",
                                             "libsky_audio", "libsky_media", "skyrunner_front_end"};
        if (!c.network) unwanted.push_back("libcurl");
        for (const std::string& name : unwanted)
            for (const std::string& file : loaded)
                EXPECT_EQ(file.find(name), std::string::npos) << file << " was loaded";
    }
}
