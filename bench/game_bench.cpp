// The whole game headless as the autoplay plays it: the splash, the menu's race mode, the level
// and pilot selections, the loading scene, the race flown by the autopilot to its end panel.
// Prints simulated seconds per wall second and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "kilnworks/save_data.h"

namespace {
using namespace engine;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WholeGame(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / "skyrunner-game-bench";
    double simulated = 0, wall = 0;
    bool allWhole = true;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        ZelvikGames::Kilnworks::SaveData::Instance.reset();
        const auto t0 = std::chrono::steady_clock::now();
        {
            World world(std::make_unique<VirtualClock>(1.0 / 60.0));
            world.app().persistentDataPath = dataDir.string();
            app::RegisterGameScenes();
            app::RegisterGameTemplates();
            app::RegisterRaceScene();
            SceneManager::LoadScene("SplashScreen");
            app::UseAutopilot();
            const app::RaceResult r = app::PlayGame(world, 900.0, false);
            allWhole = allWhole && r.ended && r.screens.size() >= 6;
            simulated += r.simulatedSeconds;
            world.Quit();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ZelvikGames::Kilnworks::SaveData::Instance.reset();
    const double ratio = simulated / wall;
    const double rss = PeakResidentMegabytes();
    state.counters["sim_per_real"] = ratio;
    state.counters["peak_rss_MB"] = rss;
    std::printf(
        "whole game, splash to end panel: %.1f s simulated in %.3f s wall: %.0fx real time "
        "(target >= 600x); peak resident memory %.1f MB (target <= 60 MB)%s\n",
        simulated, wall, ratio, rss, allWhole ? "" : "; a run did not reach its end panel");
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
