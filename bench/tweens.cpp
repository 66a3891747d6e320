// One frame running 10,000 tweens, against an empty frame of the same world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"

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

}  // namespace

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith10000Tweens);
BENCHMARK_MAIN();
