// The race scene on the packaged course, stepped headless on the virtual clock with the autopilot
// flying and the rivals on their paths: simulated seconds per real second for the whole scene,
// and heap allocations per frame once the race is under way, in steady frames and in the frames
// where the next checkpoint comes on. Allocations are counted at operator new and at the physics
// library's own allocator.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The physics library allocates through its own hook, past operator new.
std::atomic<long long> g_physicsAllocations{0};
void* CountedPhysicsAlloc(size_t n) {
    g_physicsAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void FreePhysics(void* p) {
    std::free(p);
}
long long Allocations() {
    return bench::Allocations() + g_physicsAllocations.load(std::memory_order_relaxed);
}

struct Race {
    LogCapture quiet;
    bench::TempFolder data{"skyrunner-race-bench"};
    World world{std::make_unique<VirtualClock>(kFrame)};
    Race() {
        world.app().persistentDataPath = data.path().string();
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
    long long allocs = 0, steadyAllocs = 0, checkpointAllocs = 0;
    long long frames = 0, steadyFrames = 0, checkpointFrames = 0;
    World& w = race.world;
    TweenSystem& tweens = w.System<TweenSystem>();
    TheGameManager* gm = TheGameManager::Instance();
    // The last checkpoint is the finish line: shown last, switched off when the player crosses
    // it. The race is over from then on.
    Handle<GameObject> finish;
    if (gm && !gm->Checkpoints.empty() && gm->Checkpoints.back())
        finish = &gm->Checkpoints.back()->gameObject();
    bool finishShown = false;
    auto racing = [&] {
        if (!finish) return false;
        finishShown = finishShown || finish->activeSelf();
        return !finishShown || finish->activeSelf();
    };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const bool wasRacing = racing();
        const int checkpoint = gm ? gm->CurrentCheckpoint : -1;
        const long long before = Allocations();
        const uint64_t routines = w.RoutinesStarted();
        const size_t objects = w.ObjectCount();
        const int active = tweens.ActiveCount();
        w.Tick();
        const long long made = Allocations() - before;
        allocs += made;
        ++frames;
        if (!wasRacing || !racing()) continue;
        // A checkpoint passed: the next one's object and collider come on.
        if (gm && gm->CurrentCheckpoint != checkpoint) {
            checkpointAllocs += made;
            ++checkpointFrames;
        }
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
    state.counters["checkpoint_frames"] = static_cast<double>(checkpointFrames);
    state.counters["allocs_per_checkpoint_frame"] =
        checkpointFrames
            ? static_cast<double>(checkpointAllocs) / static_cast<double>(checkpointFrames)
            : -1;
}
// 40 s of racing from 8 s after the start; frames after the player's finish are not steady.
BENCHMARK(BM_RaceSceneFrame)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountedPhysicsAlloc, FreePhysics);
    // The race is a fixed number of frames: the short mode runs it as it is.
    const bool check = bench::CheckMode(argc, argv, "BM_RaceSceneFrame");
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* run = "BM_RaceSceneFrame/iterations:2400";
    std::printf("\nrace scene, simulated seconds per real second: %.0f (target >= 600)\n",
                reporter.Counter(run, "sim_x_realtime"));
    const double steady = reporter.Counter(run, "allocs_per_steady_frame");
    const double checkpoint = reporter.Counter(run, "allocs_per_checkpoint_frame");
    auto verdict = [](double v) { return v == 0 ? "met" : "MISSED"; };
    std::printf(
        "race scene, heap allocations per steady race frame: %.3f over %.0f frames (target 0: "
        "%s)\n",
        steady, reporter.Counter(run, "steady_frames"), verdict(steady));
    std::printf(
        "race scene, heap allocations per frame where a checkpoint comes on: %.3f over %.0f frames "
        "(target 0: %s)\n",
        checkpoint, reporter.Counter(run, "checkpoint_frames"), verdict(checkpoint));
    std::printf("race scene, over all frames, boosts, gates and the finish included: %.3f\n",
                reporter.Counter(run, "allocs_per_frame"));
    if (!check) return 0;
    bench::CheckAtLeast("steady race frames seen", reporter.Counter(run, "steady_frames"), 1);
    bench::CheckExactly("heap allocations per steady race frame", steady, 0);
    bench::CheckAtLeast("checkpoint frames seen", reporter.Counter(run, "checkpoint_frames"), 1);
    bench::CheckExactly("heap allocations per checkpoint frame", checkpoint, 0);
    return bench::CheckExitCode();
}
