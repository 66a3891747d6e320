// The mediation manager's idle frame: started over the stand-ins, every enabled format loaded and
// nothing on screen, against an empty frame. Prints the manager's cost per frame (target <= 2 us)
// and the heap allocations per idle frame (target 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "sdk/stand_in.h"
#include "shared/shared_utils.h"
#include "support/bench_support.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tw_templates.h"

namespace {

using ZelvikGames::Tidewell::AdType;

// Times world ticks and counts the heap allocations inside each, first for an empty world and then
// for one with the mediation manager loaded and idle. Both benchmarks use this loop and the same
// clock step, so subtracting their times leaves the manager's share. Setup runs before the loop
// and is not measured. main prints the difference and picks the exit code by one of two rules,
// depending on the check mode.
void TickCountingAllocations(benchmark::State& state, engine::World& world) {
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        world.Tick();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    world.RunFrames(3);
    TickCountingAllocations(state, world);
}
BENCHMARK(BM_EmptyFrame);

void BM_ManagerIdleFrame(benchmark::State& state) {
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::LogCapture quiet;
    ZelvikGames::Tidewell::RegisterTidewellTemplates();
    sdk::StandInConfig::Get().LoadPackaged();
    // The plus turns the captureless lambda into a plain function pointer. It is set before the
    // manager is first asked for.
    TWSettings::AdvertisementsEnabledSource = +[] { return true; };
    Tidewell* manager = Tidewell::Instance();
    world.RunFrames(1);
    manager->Initialize(std::nullopt, std::nullopt, std::nullopt);
    // All four formats must be available at the same moment; one still loading keeps the wait
    // going until the limit.
    const bool loaded = world.RunUntil(
        [&] {
            return manager->IsAdAvailable(AdType::Interstitial) &&
                   manager->IsAdAvailable(AdType::InterstitialSecondary) &&
                   manager->IsAdAvailable(AdType::RewardedVideo) &&
                   manager->IsAdAvailable(AdType::AppOpen);
        },
        60 * 120);
    if (!loaded) {
        state.SkipWithError("the formats did not load");
        // Returning before the loop leaves the allocation counter unset, so main reads -1 and
        // can't take the failed setup for zero allocations.
        return;
    }
    // These two formats are hidden so that the measured frames have no ad on screen.
    manager->HideAd(AdType::Banner);
    manager->HideAd(AdType::MediumRectangle);
    // Every pending routine (background-pause resumes, re-requests) runs out first.
    world.RunFor(30);
    ZelvikGames::Shared::SharedUtils::EnableLogs = false;
    TickCountingAllocations(state, world);
    ZelvikGames::Shared::SharedUtils::EnableLogs = true;
}
BENCHMARK(BM_ManagerIdleFrame);

}  // namespace

int main(int argc, char** argv) {
    // Comes before Initialize, which parses the filter and short run time put in here.
    const bool check = bench::CheckMode(argc, argv, "BM_EmptyFrame|BM_ManagerIdleFrame");
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double idle = reporter.Nanoseconds("BM_ManagerIdleFrame");
    const double empty = reporter.Nanoseconds("BM_EmptyFrame");
    const double allocs = reporter.Counter("BM_ManagerIdleFrame", "allocs_per_frame");
    std::printf(
        "\nMediation manager idle frame: %.1f ns against an empty frame's %.1f ns: %.3f us per "
        "frame for the manager (target <= 2 us), %.3f heap allocations per idle frame (target "
        "0)\n",
        idle, empty, (idle - empty) / 1000.0, allocs);
    // Without --check, time counts too: 2600 ns against 900 ns is 1700 and passes, 3100 against
    // 900 is 2200 and exits 1.
    if (!check) return idle > 0 && allocs == 0 && idle - empty <= 2000.0 ? 0 : 1;
    // Turns "it ran" into 1 or 0, so a missing benchmark is reported as a miss of its own.
    bench::CheckAtLeast("idle frames run", idle > 0 ? 1 : 0, 1);
    bench::CheckExactly("heap allocations per idle mediation-manager frame", allocs, 0);
    return bench::CheckExitCode();
}
