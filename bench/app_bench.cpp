// A whole race on the packaged course, headless, flown by the autopilot through the input
// path: scene build, countdown, the player's and the rivals' flight, the finish and the
// standings. Prints simulated race seconds per wall second and the peak resident memory.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/autoplay.h"
#include "app/race_scene.h"
#include "game_world.h"

namespace {
using namespace engine;
using bench::PeakResidentMegabytes;

void BM_AutopilotRace(benchmark::State& state) {
    double simulated = 0;
    bool allFinished = true;
    const double wall = bench::TimeRuns(state, "skyrunner-app-bench", [&](bench::GameWorld& game) {
        SceneManager::LoadScene(app::kRaceScene);
        app::UseAutopilot();
        const app::RaceResult r = app::FlyRace(game.world(), 600.0);
        allFinished = allFinished && r.finished;
        simulated += r.simulatedSeconds;
    });
    const double ratio = simulated / wall;
    const double rss = PeakResidentMegabytes();
    state.counters["sim_per_real"] = ratio;
    state.counters["peak_rss_MB"] = rss;
    std::printf(
        "autopilot race: %.1f s simulated in %.3f s wall: %.0fx real time (target >= 600x); "
        "peak resident memory %.1f MB (target <= 80 MB)%s\n",
        simulated, wall, ratio, rss, allFinished ? "" : "; a race did not finish");
}
BENCHMARK(BM_AutopilotRace)->Unit(benchmark::kMillisecond)->Iterations(5);

// The start of a run as main makes it, headless: the splash scene with the kit's start-up (its
// project request refused by a closed loopback port) until the main menu is the active scene.
void BM_SplashToMenu(benchmark::State& state) {
    double simulated = 0;
    int runs = 0;
    bool reached = true;
    const double wall =
        bench::TimeRuns(state, "skyrunner-splash-bench", [&](bench::GameWorld& game) {
            SceneManager::LoadScene("SplashScreen");
            reached &= game.world().RunUntil(
                [] { return SceneManager::GetActiveScene().name() == "MainMenu"; }, 60 * 20);
            simulated += Time::unscaledTime();
            ++runs;
        });
    state.counters["wall_ms"] = wall / runs * 1000.0;
    std::printf(
        "headless splash to the main menu: %.2f s simulated in %.1f ms wall (mean of %d)%s\n",
        simulated / runs, wall / runs * 1000.0, runs, reached ? "" : "; the menu was not reached");
}
BENCHMARK(BM_SplashToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
