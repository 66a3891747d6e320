#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/sample_scene.h"
#include "engine/engine.h"

int main(int argc, char** argv) {
    CLI::App cli{"Skyrunner: a jet-suit racing game"};
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string scene;
    bool device = false;
    bool autoplay = false;
    cli.add_flag("--headless", headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "Stop after this many seconds of play")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "Persistent data folder (default: XDG data folder)");
    cli.add_option("--scene", scene, "Start in this scene instead of the first one");
    cli.add_flag("--device", device, "Behave as a phone (touch controls forced)");
    cli.add_flag("--autoplay", autoplay, "Play by itself: menus and a race flown by an autopilot");
    CLI11_PARSE(cli, argc, argv);

    if (!headless) {
        std::fprintf(stderr,
                     "skyrunner: the windowed front end is not built yet; running headless\n");
        headless = true;
    }

    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    auto& app = world.app();
    app.headless = headless;
    app.device = device;
    if (!dataDir.empty()) app.persistentDataPath = dataDir;
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);

    app::RegisterSampleScenes();
    const std::string first = scene.empty() ? app::kSampleScene : scene;
    if (!engine::SceneManager::LoadScene(first)) return 2;

    const double limitSeconds = seconds.value_or(frames ? 1e12 : 4.5);
    const int limitFrames = frames.value_or(INT32_MAX);
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        world.Tick();
        if (world.QuitRequested()) break;
    }
    world.Quit();
    std::printf("skyrunner: ran %d frames, %.2f s of game time\n", engine::Time::frameCount(),
                static_cast<double>(engine::Time::time()));
    std::printf("skyrunner: %s\n", app::SampleReport().c_str());
    return 0;
}
