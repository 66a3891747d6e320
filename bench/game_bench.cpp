// The whole game headless as the autoplay plays it: the splash, the menu's race mode, the level
// and pilot selections, the loading scene, the race flown by the autopilot to its end panel.
// Prints simulated seconds per wall second and the peak resident memory.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/autoplay.h"
#include "game_world.h"
#include "support/bench_support.h"

namespace {
using namespace engine;
using bench::PeakResidentMegabytes;

// The whole game peaks at about 20 MB in this program today; the ceiling leaves room for growth
// and still catches a leak or a doubled working set.
constexpr double kPeakMegabytes = 40;

void BM_WholeGame(benchmark::State& state) {
    double simulated = 0;
    bool allWhole = true;
    const double wall = bench::TimeRuns(state, "skyrunner-game-bench", [&](bench::GameWorld& game) {
        SceneManager::LoadScene("SplashScreen");
        app::UseAutopilot();
        const app::RaceResult r = app::PlayGame(game.world(), 900.0, false);
        allWhole = allWhole && r.ended && r.screens.size() >= 6;
        simulated += r.simulatedSeconds;
    });
    const double ratio = simulated / wall;
    const double rss = PeakResidentMegabytes();
    state.counters["sim_per_real"] = ratio;
    state.counters["peak_rss_MB"] = rss;
    state.counters["all_whole"] = allWhole ? 1 : 0;
    std::printf(
        "whole game, splash to end panel: %.1f s simulated in %.3f s wall: %.0fx real time "
        "(target >= 600x); peak resident memory %.1f MB (target <= 60 MB)%s\n",
        simulated, wall, ratio, rss, allWhole ? "" : "; a run did not reach its end panel");
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The short mode checks the peak memory against a ceiling with room above today's figure.
int main(int argc, char** argv) {
    const bool check = bench::CheckMode(argc, argv, "BM_WholeGame");
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!check) return 0;
    const char* run = "BM_WholeGame/iterations:3";
    bench::CheckExactly("runs that reached their end panel", reporter.Counter(run, "all_whole"), 1);
    bench::CheckAtMost("peak resident memory of the whole headless game, MB",
                       reporter.Counter(run, "peak_rss_MB"), kPeakMegabytes);
    return bench::CheckExitCode();
}
