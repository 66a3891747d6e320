// Frames per second of the race scene drawn at 1280×720 in a private Xvfb with Mesa's software
// renderer: the windowed front end's own cost, game frames included.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "engine/render/front_end.h"
#include "support/bench_support.h"
#include "xvfb.h"

// Draws the race scene into a private X server and times the whole loop of event pump, game tick,
// render and present. The display must be up before the front end opens its window, and scenes and
// templates are registered before the race scene is loaded. If the display or the front end fails
// to start, a skip line is printed and the program exits 0, so the failure doesn't count as a
// failed run.
int main() {
    Xvfb xvfb(1280, 720);
    if (!xvfb.Ok()) {
        std::printf("render benchmark skipped: Xvfb could not start\n");
        return 0;
    }
    // Set before the front end is made, because Mesa reads it when the GL driver loads.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    engine::LogCapture quiet;
    bench::TempFolder data("skyrunner-render-bench");
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    world.app().persistentDataPath = data.path().string();
    engine::render::FrontEnd frontEnd("bench", 1280, 720);
    if (!frontEnd.Ok()) {
        std::printf("render benchmark skipped: %s\n", frontEnd.Error().c_str());
        return 0;
    }
    frontEnd.FitScreen();
    app::RegisterGameScenes();
    app::RegisterGameTemplates();
    app::RegisterRaceScene();
    engine::SceneManager::LoadScene(app::kRaceScene);
    auto frame = [&] {
        frontEnd.PumpEvents();
        world.Tick();
        frontEnd.Render(world);
        frontEnd.Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // load, warm caches
    constexpr int kFrames = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 300 frames in 6 s print as 50.0 frames per second and 20.00 ms a frame.
    std::printf(
        "race scene at %dx%d, software renderer under Xvfb: %.1f frames per second "
        "(%.2f ms a frame, game included)\n",
        frontEnd.width(), frontEnd.height(), kFrames / seconds, 1000.0 * seconds / kFrames);
    return 0;
}
