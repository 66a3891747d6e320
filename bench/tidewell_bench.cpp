// Cost of routing one ad outcome through the event hub: RaiseAdEvent with 10 listeners on every
// event it reaches (the per-type event and the catch-all), logs off. Prints the time and the heap
// allocations per raise (target 0).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "shared/shared_utils.h"
#include "support/bench_support.h"
#include "tidewell/core/tidewell_events.h"

namespace {
using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::PlacementNames;

// Measures the time and heap allocations of raising one ad event to ten listeners, five engine
// components and five plain objects. A Hub subscribes them to the hub's static events,
// BM_RaiseAdEvent cycles through a fixed set of outcomes, and main turns the allocation figure
// into the exit code. The events outlive any one Hub, so its destructor has to empty them before
// the next run. The listeners do no more than bump this shared counter, which keeps their own cost
// small.
long long g_hits = 0;

// Half the listeners are components (owner-checked), half are plain objects.
class ListenerComponent final : public engine::Component {
  public:
    // Reading the message makes the listener use its argument; a message that tests false adds
    // nothing.
    void OnPlacement(PlacementNames, AdMessage m) { g_hits += m ? 1 : 0; }
    void OnAd(AdType, AdEventType, AdMessage) { ++g_hits; }
    void OnText(AdMessage) { ++g_hits; }
};
struct PlainListener {
    void OnPlacement(PlacementNames, AdMessage m) { g_hits += m ? 1 : 0; }
    void OnAd(AdType, AdEventType, AdMessage) { ++g_hits; }
    void OnText(AdMessage) { ++g_hits; }
};

// Pointers to the static events themselves, so one loop can subscribe to them and another clear
// them. An event missing from this list would be raised with no listeners and look cheaper than it
// is.
std::vector<TidewellEvents::PlacementEvent*> PlacementEvents() {
    using E = TidewellEvents;
    return {&E::OnAppOpenLoadSuccess,
            &E::OnAppOpenLoadFailed,
            &E::OnAppOpenShowFailed,
            &E::OnAppOpenShown,
            &E::OnAppOpenClosed,
            &E::OnBannerAdLoadSuccess,
            &E::OnBannerAdLoadFailed,
            &E::OnBannerAdShown,
            &E::OnBannerAdHidden,
            &E::OnBannerAdDestroyed,
            &E::OnMrecAdLoadSuccess,
            &E::OnMrecAdLoadFailed,
            &E::OnMrecAdShownEvent,
            &E::OnMrecAdHiddenEvent,
            &E::OnMrecAdDestroyedEvent,
            &E::OnNativeOverlayAdLoadSuccess,
            &E::OnNativeOverlayAdLoadFailed,
            &E::OnNativeOverlayAdShown,
            &E::OnNativeOverlayAdHidden,
            &E::OnNativeOverlayAdDestroyed,
            &E::OnInterstitialAdLoadSuccess,
            &E::OnInterstitialAdLoadFailed,
            &E::OnInterstitialAdShowFailed,
            &E::OnInterstitialAdShownEvent,
            &E::OnInterstitialAdCloseEvent,
            &E::OnRewardedVideoAdLoadSuccess,
            &E::OnRewardedVideoAdLoadFailed,
            &E::OnRewardedVideoAdShowFailed,
            &E::OnRewardedVideoAdCompleted,
            &E::OnRewardedVideoAdShownEvent,
            &E::OnRewardedInterstitialAdLoadSuccess,
            &E::OnRewardedInterstitialAdLoadFailed,
            &E::OnRewardedInterstitialAdShowFailed,
            &E::OnRewardedInterstitialAdCompleted,
            &E::OnRewardedInterstitialAdShownEvent,
            &E::OnAdBreakClosed};
}
// Kept apart from the placement events because these handlers take the message alone, with no
// placement.
std::vector<TidewellEvents::MessageEvent*> MessageEvents() {
    using E = TidewellEvents;
    return {&E::OnSpotlightLoadSuccess, &E::OnSpotlightLoadFailed, &E::OnSpotlightShown,
            &E::OnSpotlightClicked, &E::OnSpotlightHidden};
}

// The world is the first member, so it exists before the listeners are created and is destroyed
// after them.
struct Hub {
    engine::World world;
    std::vector<ListenerComponent*> components;
    // The events hold the addresses of these elements, so a Hub must stay where it was built; a
    // copy would not be subscribed.
    std::array<PlainListener, 5> plain;

    // Each event gets 5 + 5 = 10 listeners, so a raise that reaches its own event and the
    // catch-all makes 20 calls.
    Hub() {
        engine::LogCapture quiet;
        for (int i = 0; i < 5; ++i)
            components.push_back(
                engine::GameObject::Create("Listener")->AddComponent<ListenerComponent>());
        for (auto* ev : PlacementEvents()) {
            for (auto* c : components) ev->Add(c, &ListenerComponent::OnPlacement);
            for (auto& p : plain) ev->Add(&p, &PlainListener::OnPlacement);
        }
        for (auto* ev : MessageEvents()) {
            for (auto* c : components) ev->Add(c, &ListenerComponent::OnText);
            for (auto& p : plain) ev->Add(&p, &PlainListener::OnText);
        }
        for (auto* c : components) TidewellEvents::OnAdEvent.Add(c, &ListenerComponent::OnAd);
        for (auto& p : plain) TidewellEvents::OnAdEvent.Add(&p, &PlainListener::OnAd);
        world.RunFrames(2);
    }
    // The library may call the benchmark several times while it settles the iteration count, each
    // time with a new Hub. Without this clearing, the second would raise to 20 listeners an event,
    // half of them already destroyed.
    ~Hub() {
        for (auto* ev : PlacementEvents()) ev->RemoveAll();
        for (auto* ev : MessageEvents()) ev->RemoveAll();
        TidewellEvents::OnAdEvent.RemoveAll();
    }
};

// A spread of outcomes as a session produces them.
constexpr std::array<std::pair<AdType, AdEventType>, 8> kOutcomes{{
    {AdType::Interstitial, AdEventType::AdLoaded},
    {AdType::Interstitial, AdEventType::AdShown},
    {AdType::InterstitialSecondary, AdEventType::AdClosed},
    {AdType::Banner, AdEventType::AdShown},
    {AdType::RewardedVideo, AdEventType::AdRewarded},
    {AdType::AppOpen, AdEventType::AdFailedToLoad},
    {AdType::MediumRectangle, AdEventType::AdHidden},
    {AdType::Spotlight, AdEventType::AdShown},
}};

void BM_RaiseAdEvent(benchmark::State& state) {
    Hub hub;
    // Turned off after the Hub is built and back on at the end, so no benchmark iteration runs
    // with logs on.
    ZelvikGames::Shared::SharedUtils::EnableLogs = false;
    const AdMessage message = "Interstitial loaded on LEVELPLAY";
    long long raises = 0, allocs = 0;
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because the table has 8 entries, a power of two: 7 is followed
        // by 8 & 7 = 0. Another table size needs another mask or a modulo.
        const auto& [type, event] = kOutcomes[i++ & 7];
        // The count is read right before and after the raise, so allocations made elsewhere in the
        // loop stay out of the figure.
        const long long before = bench::Allocations();
        TidewellEvents::RaiseAdEvent(type, PlacementNames::LevelComplete, event, message);
        allocs += bench::Allocations() - before;
        ++raises;
    }
    // Keeps the compiler from treating the listeners' counting as dead work.
    benchmark::DoNotOptimize(g_hits);
    state.counters["allocs_per_raise"] = static_cast<double>(allocs) / static_cast<double>(raises);
    ZelvikGames::Shared::SharedUtils::EnableLogs = true;
}
BENCHMARK(BM_RaiseAdEvent);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ns = reporter.Nanoseconds("BM_RaiseAdEvent");
    const double allocs = reporter.Counter("BM_RaiseAdEvent", "allocs_per_raise");
    std::printf(
        "\nRaiseAdEvent, 10 listeners per event, logs off: %.1f ns per raise, %.3f heap "
        "allocations per raise (target 0)\n",
        ns, allocs);
    // Compares the unrounded figure: one allocation in a million raises prints as 0.000 but still
    // exits 1. A filter that drops the benchmark gives -1, which also exits 1.
    return allocs == 0 ? 0 : 1;
}
