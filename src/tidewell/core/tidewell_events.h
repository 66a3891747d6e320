#pragma once
#include "engine/core/event.h"
#include "tidewell/base/tw_base_classes.h"

// The hub through which every ad outcome reaches the game. Each event appends on Add (a handler
// added twice runs twice), Remove drops the most recent occurrence, and a raise calls the handlers
// present when it began, in order. Handlers bound to a component (Add(this, &T::Method), or a
// closure added with its owner) are never called once it is destroyed; plain objects and free
// functions are called as usual. The hub never clears a list: every listener removes its own
// handlers. Main thread only.
class TidewellEvents {
  public:
    using AdType = ZelvikGames::Tidewell::AdType;
    using AdEventType = ZelvikGames::Tidewell::AdEventType;
    using AdMessage = ZelvikGames::Tidewell::AdMessage;
    using Networks = ZelvikGames::Shared::Networks;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;

    using PlacementEvent = engine::Event<PlacementNames, AdMessage>;
    using MessageEvent = engine::Event<AdMessage>;

    TidewellEvents() = delete;

    static inline engine::Event<bool, AdMessage> OnPluginInitializeEvent;
    static inline engine::Event<bool, Networks, AdMessage> OnNetworkInitializeEvent;
    static inline engine::Event<AdType, AdEventType, AdMessage> OnAdEvent;

    static inline PlacementEvent OnAppOpenLoadSuccess;
    static inline PlacementEvent OnAppOpenLoadFailed;
    static inline PlacementEvent OnAppOpenShowFailed;
    static inline PlacementEvent OnAppOpenShown;
    static inline PlacementEvent OnAppOpenClosed;

    static inline PlacementEvent OnBannerAdLoadSuccess;
    static inline PlacementEvent OnBannerAdLoadFailed;
    static inline PlacementEvent OnBannerAdShown;
    static inline PlacementEvent OnBannerAdHidden;
    static inline PlacementEvent OnBannerAdDestroyed;

    static inline PlacementEvent OnMrecAdLoadSuccess;
    static inline PlacementEvent OnMrecAdLoadFailed;
    static inline PlacementEvent OnMrecAdShownEvent;
    static inline PlacementEvent OnMrecAdHiddenEvent;
    static inline PlacementEvent OnMrecAdDestroyedEvent;

    static inline PlacementEvent OnNativeOverlayAdLoadSuccess;
    static inline PlacementEvent OnNativeOverlayAdLoadFailed;
    static inline PlacementEvent OnNativeOverlayAdShown;
    static inline PlacementEvent OnNativeOverlayAdHidden;
    static inline PlacementEvent OnNativeOverlayAdDestroyed;

    static inline PlacementEvent OnInterstitialAdLoadSuccess;
    static inline PlacementEvent OnInterstitialAdLoadFailed;
    static inline PlacementEvent OnInterstitialAdShowFailed;
    static inline PlacementEvent OnInterstitialAdShownEvent;
    static inline PlacementEvent OnInterstitialAdCloseEvent;

    static inline PlacementEvent OnRewardedVideoAdLoadSuccess;
    static inline PlacementEvent OnRewardedVideoAdLoadFailed;
    static inline PlacementEvent OnRewardedVideoAdShowFailed;
    static inline PlacementEvent OnRewardedVideoAdCompleted;
    static inline PlacementEvent OnRewardedVideoAdShownEvent;

    static inline PlacementEvent OnRewardedInterstitialAdLoadSuccess;
    static inline PlacementEvent OnRewardedInterstitialAdLoadFailed;
    static inline PlacementEvent OnRewardedInterstitialAdShowFailed;
    static inline PlacementEvent OnRewardedInterstitialAdCompleted;
    static inline PlacementEvent OnRewardedInterstitialAdShownEvent;

    static inline MessageEvent OnSpotlightLoadSuccess;
    static inline MessageEvent OnSpotlightLoadFailed;
    static inline MessageEvent OnSpotlightShown;
    static inline MessageEvent OnSpotlightClicked;
    static inline MessageEvent OnSpotlightHidden;
    static inline engine::Event<> OnSpotlightClosed;

    static inline PlacementEvent OnAdBreakClosed;

    static void RaisePluginInitializeEvent(bool success, AdMessage message);
    static void RaiseNetworkInitializeEvent(bool success, Networks network, AdMessage message);
    static void RaiseOnAdBreakClosed(PlacementNames placement, AdMessage message);

    // The one router from ad outcomes to events: the per-type event (if the pair has one), then
    // the log line, then OnAdEvent. The message is passed on as given; absent stays absent.
    static void RaiseAdEvent(AdType adType, PlacementNames placement, AdEventType eventType,
                             AdMessage message = std::nullopt);
};
