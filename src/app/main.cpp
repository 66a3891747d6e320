#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "app/fly_test_scene.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "app/sample_scene.h"
#include "app/windowed_front_end.h"
#include "engine/engine.h"

namespace {

// Game seconds an autoplay race may take before it counts as stuck.
constexpr double kAutoplayLimit = 600.0;
// A plain headless run has no window and no player, so it stops by itself unless --frames or
// --seconds says otherwise: long enough for the sample's countdowns and its scene change.
constexpr double kHeadlessDefaultSeconds = 4.5;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    bool device = false;
    bool autoplay = false;
};

void SetUp(engine::World& world, const Options& o) {
    auto& app = world.app();
    app.headless = o.headless;
    app.device = o.device;
    if (!o.dataDir.empty()) app.persistentDataPath = o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);
    app::RegisterSampleScenes();
    app::RegisterGameScenes();
    app::RegisterGameTemplates();
    app::RegisterRaceScene();
    app::RegisterFlyTestScene();
}

bool StartScene(const Options& o) {
    // The race is the first playable scene; the kit's menus before it are placeholders still.
    return engine::SceneManager::LoadScene(o.scene.empty() ? app::kRaceScene : o.scene);
}

void Report() {
    std::printf("skyrunner: ran %d frames, %.2f s of game time\n", engine::Time::frameCount(),
                static_cast<double>(engine::Time::time()));
    // The sample scene tells what it did; the game's scenes speak for themselves.
    if (const std::string sample = app::SampleReport(); !sample.empty())
        std::printf("skyrunner: %s\n", sample.c_str());
}

int RunHeadless(const Options& o) {
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    SetUp(world, o);
    if (!StartScene(o)) return 2;
    if (o.autoplay) {
        app::UseAutopilot();
        const app::RaceResult result = app::FlyRace(world, o.seconds.value_or(kAutoplayLimit));
        world.Quit();
        std::printf("%s\n", result.ToJson().c_str());
        if (!result.ended)
            std::fprintf(stderr,
                         "skyrunner: the race did not end within %.0f s of simulated time\n",
                         o.seconds.value_or(kAutoplayLimit));
        return result.ended ? 0 : 1;
    }
    const double limitSeconds = o.seconds.value_or(o.frames ? 1e12 : kHeadlessDefaultSeconds);
    const int limitFrames = o.frames.value_or(INT32_MAX);
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        world.Tick();
        if (world.QuitRequested()) break;
    }
    world.Quit();
    Report();
    return 0;
}

int RunWindowed(const Options& o) {
    // A screenshot run is reproducible: it steps the virtual clock like a headless one.
    const bool fixedClock = !o.screenshot.empty();
    std::unique_ptr<engine::Clock> clock;
    if (fixedClock)
        clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<engine::RealClock>();
    engine::World world(std::move(clock));
    SetUp(world, o);
    std::string error;
    auto frontEnd = app::OpenWindowedFrontEnd(engine::Application::productName(), 1280, 720, error);
    if (!frontEnd || !frontEnd->Ok()) {
        std::fprintf(stderr, "skyrunner: no window (%s); running headless\n",
                     frontEnd ? frontEnd->Error().c_str() : error.c_str());
        return -1;
    }
    frontEnd->FitScreen();
    if (o.autoplay)
        app::UseAutopilot();
    else
        frontEnd->UseWindowInput();
    if (!StartScene(o)) return 2;
    const int limitFrames = o.frames.value_or(INT32_MAX);
    const double limitSeconds = o.seconds.value_or(1e12);
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        if (!frontEnd->PumpEvents()) break;
        world.Tick();
        if (world.QuitRequested()) break;
        frontEnd->Render(world);
        if (!o.screenshot.empty() && i + 1 == limitFrames) {
            if (!frontEnd->Screenshot(o.screenshot)) {
                std::fprintf(stderr, "skyrunner: could not write %s\n", o.screenshot.c_str());
                return 4;
            }
            std::printf("skyrunner: screenshot written to %s\n", o.screenshot.c_str());
        }
        frontEnd->Present();
        // Pace to the target rate where vsync does not.
        if (!frontEnd->vsync() && !fixedClock) {
            next += std::chrono::microseconds(1000000 /
                                              std::max(1, engine::Application::targetFrameRate()));
            std::this_thread::sleep_until(next);
        }
    }
    world.Quit();
    Report();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyrunner: a jet-suit racing game"};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of play")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (default: XDG data folder)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames) to this PNG");
    cli.add_flag("--device", o.device, "Behave as a phone (touch controls forced)");
    cli.add_flag("--autoplay", o.autoplay,
                 "Play by itself: one race flown by an autopilot, then print its result");
    CLI11_PARSE(cli, argc, argv);

    if (!o.screenshot.empty()) {
        if (o.headless) {
            std::fprintf(stderr, "skyrunner: --screenshot needs a window; drop --headless\n");
            return 2;
        }
        if (!o.frames) o.frames = 60;
    }
    if (!o.headless) {
        const int rc = RunWindowed(o);
        if (rc >= 0) return rc;
        if (!o.screenshot.empty()) return 3;
        o.headless = true;
    }
    return RunHeadless(o);
}
