// Frame-loop costs: a frame of N Update components against a plain loop of the same virtual
// calls, heap allocations in steady-state frames, and 10,000 routines waiting on game time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/bench_support.h"

namespace {
using namespace engine;

// About the least an Update can do: one virtual call, one clock read and one float add. The frame
// figures therefore show the cost of the loop around it. The routine benchmarks also use a
// disabled one as the host of their coroutines.
class Mover final : public Component {
  public:
    float x = 0;
    void Update() override { x += Time::deltaTime(); }
};

struct Scene {
    // Declared before movers and built first, because GameObject::Create takes no world argument
    // and needs one to exist. The pointers in movers do not own their components and are good only
    // while this world lives.
    World world;
    std::vector<Mover*> movers;
    explicit Scene(int n) {
        LogCapture quiet;
        for (int i = 0; i < n; ++i)
            movers.push_back(GameObject::Create("Mover")->AddComponent<Mover>());
        world.RunFrames(3);  // Start calls and list warm-up
    }
};

// Ticks one frame per iteration and reports the heap allocations per frame.
void TickCountingAllocations(benchmark::State& state, World& world) {
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        // The counter keeps running, so the difference is taken tightly around Tick. What the
        // benchmark loop allocates between frames stays out of the sum.
        const long long before = bench::Allocations();
        world.Tick();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

void BM_Frame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    TickCountingAllocations(state, scene.world);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // The same components as in BM_Frame, but reached through base pointers. Mover is final, so
    // calls through Mover* could be bound at compile time and the loop would no longer measure
    // virtual calls.
    std::vector<Component*> list(scene.movers.begin(), scene.movers.end());
    for (auto _ : state) {
        for (Component* c : list) c->Update();
        // Makes the compiler treat the writes to x as seen, so that it cannot drop or merge the
        // passes.
        benchmark::ClobberMemory();
    }
}

Routine Sleeper(float seconds) {
    co_await WaitSeconds(seconds);
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Mover>();
    host->SetEnabled(false);  // keep the frame to the routines alone
    // 1e9 s is over thirty years of game time, so no routine wakes during the run and the frame
    // pays only for keeping them waiting.
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Sleeper(1e9f));
    world.RunFrames(3);
    TickCountingAllocations(state, world);
}

// Each routine wakes every 0.1 s of game time: about a sixth of them resume in a frame.
Routine Cycler() {
    for (;;) co_await WaitSeconds(0.1f);
}

void BM_FrameWithCyclingRoutines(benchmark::State& state) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Mover>();
    host->SetEnabled(false);
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Cycler());
    world.RunFrames(30);
    TickCountingAllocations(state, world);
}

// The library names each run after its function and argument, such as BM_Frame/1000. The lookups
// in main use these strings, so change an argument here and there together.
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithCyclingRoutines)->Arg(10000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    const bool check = bench::CheckMode(argc, argv, "BM_Frame|BM_PlainVirtualLoop");
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) { return reporter.Ratio(a, b); };
    std::printf("\nframe / plain virtual loop, 1000 objects:  %.2fx (target <= 3x)\n",
                ratio("BM_Frame/1000", "BM_PlainVirtualLoop/1000"));
    std::printf("frame / plain virtual loop, 10000 objects: %.2fx (target <= 3x)\n",
                ratio("BM_Frame/10000", "BM_PlainVirtualLoop/10000"));
    std::printf("frame with 10000 waiting routines / 10000 virtual calls: %.2fx (target <= 2x)\n",
                ratio("BM_FrameWithWaitingRoutines/10000", "BM_PlainVirtualLoop/10000"));
    std::printf("frame with 10000 routines cycling on 0.1 s waits / 10000 virtual calls: %.2fx\n",
                ratio("BM_FrameWithCyclingRoutines/10000", "BM_PlainVirtualLoop/10000"));
    const auto steady = reporter.RunsWith("allocs_per_frame");
    for (const auto& name : steady)
        std::printf("heap allocations per steady-state frame, %s: %.3f (target 0)\n", name.c_str(),
                    reporter.Counter(name, "allocs_per_frame"));
    if (!check) return 0;
    // Four runs carry the counter: BM_Frame at 1000 and 10000, and the waiting and the cycling
    // routines at 10000. The plain loop sets none. Without this count, a run that went missing
    // would leave the loop below with less to check and still pass. Raise it when adding a
    // benchmark that counts allocations.
    bench::CheckExactly("steady engine frames measured", static_cast<double>(steady.size()), 4);
    for (const auto& name : steady)
        bench::CheckExactly("heap allocations per steady engine frame, " + name,
                            reporter.Counter(name, "allocs_per_frame"), 0);
    return bench::CheckExitCode();
}
