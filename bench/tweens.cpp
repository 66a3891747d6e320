// One frame running 10,000 tweens, against an empty frame of the same world; and frames that start
// new tweens all the time, with their heap allocations once the tween system is warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "support/bench_support.h"

namespace {

constexpr int kTweens = 10000;

struct Frames {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::LogCapture> quiet = std::make_unique<engine::LogCapture>();
};

void BM_EmptyFrame(benchmark::State& state) {
    Frames f;
    for (auto _ : state) f.world->Tick();
}

// A mix of what screens and the race tween: floats on components, positions, UI fades.
void BM_FrameWith10000Tweens(benchmark::State& state) {
    Frames f;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < kTweens / 4; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Tweened");
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Long tweens, so none ends during the run.
        engine::Tweens::Move(go->transform(), {100, 0, 0}, 1e6f);
        engine::Tweens::Fade(*group, 0.0f, 1e6f).SetRealTime();
        engine::Tweens::AnchorPos(*rt, {0, 500}, 1e6f).SetEase(engine::Ease::InOutSine);
        engine::Tweens::To(
            group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.5f,
            1e6f);
        objects.push_back(go);
    }
    f.world->Tick();  // tweens made before the first frame begin with it
    for (auto _ : state) f.world->Tick();
    state.counters["tweens"] = kTweens;
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(kTweens),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every frame each object starts a one-second tween, as the flight does in every physics step:
// after the first second as many end as start, and the frame should allocate nothing.
void BM_FrameStartingTweens(benchmark::State& state) {
    Frames f;
    struct Speed final : engine::Component {
        float value = 0;
    };
    std::vector<Speed*> speeds;
    for (int i = 0; i < 1000; ++i)
        speeds.push_back(engine::GameObject::Create("Tweened")->AddComponent<Speed>());
    auto frame = [&] {
        for (Speed* s : speeds)
            engine::Tweens::To(
                s, [s] { return s->value; }, [s](float v) { s->value = v; }, s->value + 1.0f, 1.0f);
        f.world->Tick();
    };
    for (int i = 0; i < 120; ++i) frame();  // past the first tweens' end
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        frame();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["tweens_started_per_frame"] = static_cast<double>(speeds.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith10000Tweens);
BENCHMARK(BM_FrameStartingTweens);
BENCHMARK_MAIN();
