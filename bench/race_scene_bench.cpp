// The race scene on the packaged course, stepped headless on the virtual clock with the autopilot
// flying and the rivals on their paths: simulated seconds per real second for the whole scene,
// and heap allocations per frame once the race is under way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/autoplay.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "race/player.h"
#include "race/the_game_manager.h"
#include "support/bench_support.h"

namespace {
using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

struct Race {
    LogCapture quiet;
    World world{std::make_unique<VirtualClock>(kFrame)};
    Race() {
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
        SceneManager::LoadScene(app::kRaceScene);
        world.RunFrames(2);
        if (TheGameManager* gm = TheGameManager::Instance())
            if (gm->ThePlayer) app::UseAutopilot();
        // Past the start: rivals at their race speed, tweens and lists at their working sizes.
        world.RunFor(8.0);
    }
};

// One iteration is one frame (1/60 s of game time).
void BM_RaceSceneFrame(benchmark::State& state) {
    Race race;
    long long allocs = 0, steadyAllocs = 0;
    long long frames = 0, steadyFrames = 0;
    World& w = race.world;
    TweenSystem& tweens = w.System<TweenSystem>();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long long before = bench::Allocations();
        const uint64_t routines = w.RoutinesStarted();
        const size_t objects = w.ObjectCount();
        const int active = tweens.ActiveCount();
        w.Tick();
        const long long made = bench::Allocations() - before;
        allocs += made;
        ++frames;
        // Steady: nothing started in the frame (boost routines, tweens, objects).
        if (w.RoutinesStarted() == routines && w.ObjectCount() == objects &&
            tweens.ActiveCount() <= active) {
            steadyAllocs += made;
            ++steadyFrames;
        }
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double simulated = static_cast<double>(frames) * kFrame;
    state.counters["sim_x_realtime"] = simulated / real;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : -1;
}
// 40 s of racing: from 8 s after the start to 48 s, the race still on.
BENCHMARK(BM_RaceSceneFrame)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* run = "BM_RaceSceneFrame/iterations:2400";
    std::printf("\nrace scene, simulated seconds per real second: %.0f (target >= 600)\n",
                reporter.Counter(run, "sim_x_realtime"));
    std::printf(
        "race scene, heap allocations per steady-state frame: %.3f over %.0f frames "
        "(target 0); over all frames, boosts, gates and the finish included: %.3f\n",
        reporter.Counter(run, "allocs_per_steady_frame"), reporter.Counter(run, "steady_frames"),
        reporter.Counter(run, "allocs_per_frame"));
    return 0;
}
