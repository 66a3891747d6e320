/*
 * Hands a visitor one hub event after another through a macro that builds both arguments from a
 * single word, so the name a caller receives cannot differ from the member it comes with. The list
 * is kept by hand: an event added to the hub reaches callers only once it has a line here.
 */
#pragma once
// Every event of the mediation kit's hub, with its name, for code that treats them all alike.
#include "tidewell/core/tidewell_events.h"

namespace test_support {

// Calls f(name, event) for each hub event, in the order the hub declares them.
template <class F>
void ForEachHubEvent(F&& f) {
// SKY_HUB_EVENT(OnAdEvent) becomes f("OnAdEvent", TidewellEvents::OnAdEvent). The macro relies on
// the local name f, so it works only inside this function and is undefined again at its end. f is
// called as a plain name and not forwarded, since one object serves all the calls.
#define SKY_HUB_EVENT(name) f(#name, TidewellEvents::name)
    SKY_HUB_EVENT(OnPluginInitializeEvent);
    SKY_HUB_EVENT(OnNetworkInitializeEvent);
    SKY_HUB_EVENT(OnAdEvent);
    SKY_HUB_EVENT(OnAppOpenLoadSuccess);
    SKY_HUB_EVENT(OnAppOpenLoadFailed);
    SKY_HUB_EVENT(OnAppOpenShowFailed);
    SKY_HUB_EVENT(OnAppOpenShown);
    SKY_HUB_EVENT(OnAppOpenClosed);
    SKY_HUB_EVENT(OnBannerAdLoadSuccess);
    SKY_HUB_EVENT(OnBannerAdLoadFailed);
    SKY_HUB_EVENT(OnBannerAdShown);
    SKY_HUB_EVENT(OnBannerAdHidden);
    SKY_HUB_EVENT(OnBannerAdDestroyed);
    SKY_HUB_EVENT(OnMrecAdLoadSuccess);
    SKY_HUB_EVENT(OnMrecAdLoadFailed);
    // The ending "Event" comes and goes between the formats. Each word must match the hub's own
    // spelling, or the line does not compile.
    SKY_HUB_EVENT(OnMrecAdShownEvent);
    SKY_HUB_EVENT(OnMrecAdHiddenEvent);
    SKY_HUB_EVENT(OnMrecAdDestroyedEvent);
    SKY_HUB_EVENT(OnNativeOverlayAdLoadSuccess);
    SKY_HUB_EVENT(OnNativeOverlayAdLoadFailed);
    SKY_HUB_EVENT(OnNativeOverlayAdShown);
    SKY_HUB_EVENT(OnNativeOverlayAdHidden);
    SKY_HUB_EVENT(OnNativeOverlayAdDestroyed);
    SKY_HUB_EVENT(OnInterstitialAdLoadSuccess);
    SKY_HUB_EVENT(OnInterstitialAdLoadFailed);
    SKY_HUB_EVENT(OnInterstitialAdShowFailed);
    SKY_HUB_EVENT(OnInterstitialAdShownEvent);
    SKY_HUB_EVENT(OnInterstitialAdCloseEvent);
    SKY_HUB_EVENT(OnRewardedVideoAdLoadSuccess);
    SKY_HUB_EVENT(OnRewardedVideoAdLoadFailed);
    SKY_HUB_EVENT(OnRewardedVideoAdShowFailed);
    SKY_HUB_EVENT(OnRewardedVideoAdCompleted);
    SKY_HUB_EVENT(OnRewardedVideoAdShownEvent);
    SKY_HUB_EVENT(OnRewardedInterstitialAdLoadSuccess);
    SKY_HUB_EVENT(OnRewardedInterstitialAdLoadFailed);
    SKY_HUB_EVENT(OnRewardedInterstitialAdShowFailed);
    SKY_HUB_EVENT(OnRewardedInterstitialAdCompleted);
    SKY_HUB_EVENT(OnRewardedInterstitialAdShownEvent);
    SKY_HUB_EVENT(OnSpotlightLoadSuccess);
    SKY_HUB_EVENT(OnSpotlightLoadFailed);
    SKY_HUB_EVENT(OnSpotlightShown);
    SKY_HUB_EVENT(OnSpotlightClicked);
    SKY_HUB_EVENT(OnSpotlightHidden);
    SKY_HUB_EVENT(OnSpotlightClosed);
    SKY_HUB_EVENT(OnAdBreakClosed);
#undef SKY_HUB_EVENT
}

}  // namespace test_support
