/*
 * Runs the real game program against two local backends and tells from their request logs which
 * one it asked for its project record. The fixture starts the servers and gathers their log lines;
 * the test runs the program once per case and compares line counts before and after. Both servers
 * stay up for all the cases, so their logs keep growing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dev_backend.h"
#include "engine/engine.h"
#include "program_run.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {

// The game's start-up asks the backend named by --backend-url, else by SKYRUNNER_BACKEND_URL,
// with the version the build gives it; two dev backends tell which one was asked.
class BackendAddressTest : public WorldTest {
  protected:
    struct Backend {
        std::unique_ptr<devbackend::DevBackend> server;
        std::string url;
        // Held both by the log callback when it adds a line and by Lines() while it copies, so a
        // read never meets a half-made append.
        std::mutex mutex;
        std::vector<std::string> lines;
        // The project requests it answered (campaign clips are asked for too).
        std::vector<std::string> Lines() {
            std::lock_guard lock(mutex);
            std::vector<std::string> project;
            for (const auto& l : lines)
                if (l.rfind("GET /klw/project", 0) == 0) project.push_back(l);
            return project;
        }
    };

    void Serve(Backend& b) {
        devbackend::Options options;
        const fs::path assets = engine::Resources::Root();
        options.Records = assets / "dev-backend";
        options.Settings = assets / "ZelvikGames/Kilnworks/KLWSettings.json";
        // The callback keeps a reference to b, so b must stay in place and outlive the running
        // server.
        options.Log = [&b](const std::string& line) {
            std::lock_guard lock(b.mutex);
            b.lines.push_back(line);
        };
        b.server = std::make_unique<devbackend::DevBackend>(options);
        b.url = "http://127.0.0.1:" + std::to_string(b.server->Start(0));
    }

    // Stops the servers before any member goes: in Backend, lines and mutex are destroyed ahead of
    // server, and a late log call would touch them. A backend that was never served has a null
    // server.
    ~BackendAddressTest() override {
        for (Backend* b : {&option, &environment})
            if (b->server) b->server->Stop();
    }

    Backend option, environment;
};

TEST_F(BackendAddressTest, TheOptionComesBeforeTheEnvironment) {
    Serve(option);
    Serve(environment);
    struct Case {
        const char* name;
        bool withOption;
        bool withEnvironment;
        Backend* asked;
    };
    const Case cases[] = {
        {"option", true, false, &option},
        {"environment", false, true, &environment},
        {"both", true, true, &option},
    };
    const std::string request =
        "GET /klw/project?pid=4107&platform=Google&version=" SKYRUNNER_VERSION " -> 200";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts differ by case: before "both", each backend has one line from its own earlier
        // case, so afterwards option must have 2 and environment still 1.
        const size_t before[] = {option.Lines().size(), environment.Lines().size()};
        // A whole run, so the answer surely comes while the game still runs.
        std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir",
                                         (dataDir / c.name).string()};
        // A trailing slash on the address still gives one "/" before the path.
        if (c.withOption) args.insert(args.end(), {"--backend-url", option.url + "/"});
        std::vector<std::string> env;
        if (c.withEnvironment) env.push_back("SKYRUNNER_BACKEND_URL=" + environment.url);
        const fs::path dir = dataDir / (std::string(c.name) + "-out");
        fs::create_directories(dir);
        const ProgramRun run = RunProgram(SKYRUNNER_BIN, args, env, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Backend* other = c.asked == &option ? &environment : &option;
        const auto asked = c.asked->Lines();
        // Ends the test on a mismatch, so back() below always has a line to read.
        ASSERT_EQ(asked.size(), (c.asked == &option ? before[0] : before[1]) + 1) << run.output;
        EXPECT_EQ(asked.back(), request);
        EXPECT_EQ(other->Lines().size(), other == &option ? before[0] : before[1]);
        EXPECT_NE(run.output.find("Project record fetched from server for Project ID: 4107"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
