/*
 * Turns an ad outcome into events for the game. RaiseAdEvent looks up the pair of ad type and
 * event type in constant tables, one row per format, and invokes the per-type event found there.
 * It then writes a log line if logs are on and ends with the general OnAdEvent. The other raise
 * methods skip the tables and serve one event each.
 */
#include "tidewell/core/tidewell_events.h"

#include <array>
#include <string>

#include "tidewell/base/tw_log.h"

using namespace ZelvikGames::Tidewell;

namespace {

using PlacementEvent = TidewellEvents::PlacementEvent;
using MessageEvent = TidewellEvents::MessageEvent;

// Where one (ad type, event type) pair goes: at most one of the three events, and the level of its
// log line.
struct Route {
    PlacementEvent* placement = nullptr;
    MessageEvent* message = nullptr;
    engine::Event<>* bare = nullptr;
    bool warning = false;
};

// The numeric value of an AdEventType is its index in a row, so the enumerators must keep the
// order of the columns listed below. A value of 10 or more gets no per-type event until this count
// and the rows grow with it.
constexpr int kEventTypes = 10;
using RouteRow = std::array<Route, kEventTypes>;

// Takes the event by reference and keeps its address, so listeners added later are reached too.
// The same holds for M.
constexpr Route P(PlacementEvent& e, bool warning = false) {
    return Route{&e, nullptr, nullptr, warning};
}
constexpr Route M(MessageEvent& e, bool warning = false) {
    return Route{nullptr, &e, nullptr, warning};
}
// Stands for a pair without a per-type event: nothing is invoked for it, its log line is Info, and
// OnAdEvent still reports it.
constexpr Route None{};

using E = TidewellEvents;
constexpr bool W = true;

// Columns: AdLoaded, AdFailedToLoad, AdShown, AdFailedToShow, AdClicked, AdClosed, AdRewarded,
// AdPaid, AdHidden, AdDestroyed. Banner-like formats that fail to show raise Destroyed, and close
// as Hidden; rewarded formats have no close event of their own; AdPaid never has one.
const RouteRow kBanner{P(E::OnBannerAdLoadSuccess),
                       P(E::OnBannerAdLoadFailed, W),
                       P(E::OnBannerAdShown),
                       P(E::OnBannerAdDestroyed, W),
                       None,
                       P(E::OnBannerAdHidden),
                       None,
                       None,
                       P(E::OnBannerAdHidden),
                       P(E::OnBannerAdDestroyed, W)};
const RouteRow kInterstitial{P(E::OnInterstitialAdLoadSuccess),
                             P(E::OnInterstitialAdLoadFailed, W),
                             P(E::OnInterstitialAdShownEvent),
                             P(E::OnInterstitialAdShowFailed, W),
                             None,
                             P(E::OnInterstitialAdCloseEvent, W),
                             None,
                             None,
                             None,
                             None};
// Listeners that need the close of a rewarded format must use OnAdEvent, since the AdClosed column
// is empty here.
const RouteRow kRewardedVideo{P(E::OnRewardedVideoAdLoadSuccess),
                              P(E::OnRewardedVideoAdLoadFailed, W),
                              P(E::OnRewardedVideoAdShownEvent),
                              P(E::OnRewardedVideoAdShowFailed, W),
                              None,
                              None,
                              P(E::OnRewardedVideoAdCompleted),
                              None,
                              None,
                              None};
const RouteRow kAppOpen{P(E::OnAppOpenLoadSuccess),
                        P(E::OnAppOpenLoadFailed, W),
                        P(E::OnAppOpenShown),
                        P(E::OnAppOpenShowFailed, W),
                        None,
                        P(E::OnAppOpenClosed),
                        None,
                        None,
                        None,
                        None};
// Two columns share the hidden event and two the destroyed event, so a listener that must tell a
// failed show from a real destroy has to look at OnAdEvent.
const RouteRow kMrec{P(E::OnMrecAdLoadSuccess),
                     P(E::OnMrecAdLoadFailed, W),
                     P(E::OnMrecAdShownEvent),
                     P(E::OnMrecAdDestroyedEvent, W),
                     None,
                     P(E::OnMrecAdHiddenEvent),
                     None,
                     None,
                     P(E::OnMrecAdHiddenEvent),
                     P(E::OnMrecAdDestroyedEvent, W)};
const RouteRow kNativeOverlay{P(E::OnNativeOverlayAdLoadSuccess),
                              P(E::OnNativeOverlayAdLoadFailed, W),
                              P(E::OnNativeOverlayAdShown),
                              P(E::OnNativeOverlayAdDestroyed, W),
                              None,
                              P(E::OnNativeOverlayAdHidden),
                              None,
                              None,
                              P(E::OnNativeOverlayAdHidden),
                              P(E::OnNativeOverlayAdDestroyed, W)};
const RouteRow kRewardedInterstitial{P(E::OnRewardedInterstitialAdLoadSuccess),
                                     P(E::OnRewardedInterstitialAdLoadFailed, W),
                                     P(E::OnRewardedInterstitialAdShownEvent),
                                     P(E::OnRewardedInterstitialAdShowFailed, W),
                                     None,
                                     None,
                                     P(E::OnRewardedInterstitialAdCompleted),
                                     None,
                                     None,
                                     None};
// These events carry no placement, and the closed event carries no message either, which is why
// Route has three kinds of pointer. A failure to show has no event of its own here.
const RouteRow kSpotlight{M(E::OnSpotlightLoadSuccess),
                          M(E::OnSpotlightLoadFailed, W),
                          M(E::OnSpotlightShown),
                          None,
                          M(E::OnSpotlightClicked),
                          Route{nullptr, nullptr, &E::OnSpotlightClosed, false},
                          None,
                          None,
                          M(E::OnSpotlightHidden),
                          None};

const RouteRow* RowOf(AdType type) {
    switch (type) {
        case AdType::Banner:
            return &kBanner;
        case AdType::Interstitial:
        // Shares the row of the primary interstitial: its listeners cannot tell the two apart,
        // while OnAdEvent still carries the exact type.
        case AdType::InterstitialSecondary:
            return &kInterstitial;
        case AdType::RewardedVideo:
            return &kRewardedVideo;
        case AdType::AppOpen:
            return &kAppOpen;
        case AdType::MediumRectangle:
            return &kMrec;
        case AdType::NativeOverlay:
            return &kNativeOverlay;
        case AdType::RewardedInterstitial:
            return &kRewardedInterstitial;
        case AdType::Spotlight:
            return &kSpotlight;
    }
    // Reached by a type without a row or by a number outside the enumeration; RouteOf turns it
    // into None.
    return nullptr;
}

// With MediumRectangle and AdFailedToShow, the row is kMrec and the column 3, which gives
// OnMrecAdDestroyedEvent at warning level.
Route RouteOf(AdType type, AdEventType eventType) {
    const RouteRow* row = RowOf(type);
    // Kept signed so that a negative value is caught by the range test before it becomes an index.
    const auto column = static_cast<int32_t>(eventType);
    if (!row || column < 0 || column >= kEventTypes) return None;
    return (*row)[static_cast<size_t>(column)];
}

// A member name, or the number for a value outside the enumeration.
template <class Enum>
void AppendName(std::string& out, std::string_view name, Enum value) {
    if (!name.empty())
        out += name;
    else
        out += std::to_string(static_cast<int64_t>(value));
}

// Builds "[event] : [type] : [placement] : message". The placement part is left out for Default,
// and an absent message leaves the line ending in ": ".
void WriteLine(AdType adType, PlacementNames placement, AdEventType eventType, AdMessage message,
               bool warning) {
    std::string line = "[";
    AppendName(line, ToString(eventType), eventType);
    line += "] : [";
    AppendName(line, ToString(adType), adType);
    if (placement != PlacementNames::Default) {
        line += "] : [";
        AppendName(line, PlacementName(placement), placement);
    }
    line += "] : ";
    if (message) line += *message;
    if (warning)
        LogWarning(line);
    else
        LogInfo(line);
}

}  // namespace

void TidewellEvents::RaiseAdEvent(AdType adType, PlacementNames placement, AdEventType eventType,
                                  AdMessage message) {
    // At most one of the three pointers is set, so the order of the tests below does not matter.
    const Route route = RouteOf(adType, eventType);
    if (route.placement)
        route.placement->Invoke(placement, message);
    else if (route.message)
        route.message->Invoke(message);
    else if (route.bare)
        route.bare->Invoke();

    // Hub lines are Info or Warning, which the shared log drops while logs are off: skip building
    // them so that a raise with logs off costs no allocation. The shared log escapes control
    // characters of the outside message.
    if (LogsOn()) WriteLine(adType, placement, eventType, message, route.warning);

    // Runs last and for every pair, routed or not, so per-type handlers have finished before the
    // general ones start.
    OnAdEvent.Invoke(adType, eventType, message);
}

// A failure with the message "timeout" is logged as "Plugin Initialization failed: timeout", at
// Info level like a success.
void TidewellEvents::RaisePluginInitializeEvent(bool success, AdMessage message) {
    if (LogsOn()) {
        std::string line = "Plugin Initialization ";
        line += success ? "successful" : "failed";
        line += ": ";
        if (message) line += *message;
        LogInfo(line);
    }
    OnPluginInitializeEvent.Invoke(success, message);
}

void TidewellEvents::RaiseNetworkInitializeEvent(bool success, Networks network,
                                                 AdMessage message) {
    // The line holds just the message; the result and the network reach listeners through the
    // event alone.
    if (LogsOn()) LogInfo(message);
    OnNetworkInitializeEvent.Invoke(success, network, message);
}

// Writes no log line and does not pass through OnAdEvent.
void TidewellEvents::RaiseOnAdBreakClosed(PlacementNames placement, AdMessage message) {
    OnAdBreakClosed.Invoke(placement, message);
}
