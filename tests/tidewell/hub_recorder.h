#pragma once
// Subscribes a recorder to all 45 hub events and notes each call as "Event(placement|message)".
#include <string>
#include <vector>

#include "shared/shared_utils.h"
#include "tidewell/core/tidewell_events.h"

namespace tidewell_test {

using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Tidewell::AdMessage;

inline std::string Text(AdMessage m) {
    return m ? "'" + std::string(*m) + "'" : "absent";
}

class HubRecorder {
  public:
    // Called with each note as it happens; lets a test see what else happened at that moment.
    std::function<void(const std::string&)> onCall;

    HubRecorder() {
        using E = TidewellEvents;
        AddPlacement(E::OnAppOpenLoadSuccess, "OnAppOpenLoadSuccess");
        AddPlacement(E::OnAppOpenLoadFailed, "OnAppOpenLoadFailed");
        AddPlacement(E::OnAppOpenShowFailed, "OnAppOpenShowFailed");
        AddPlacement(E::OnAppOpenShown, "OnAppOpenShown");
        AddPlacement(E::OnAppOpenClosed, "OnAppOpenClosed");
        AddPlacement(E::OnBannerAdLoadSuccess, "OnBannerAdLoadSuccess");
        AddPlacement(E::OnBannerAdLoadFailed, "OnBannerAdLoadFailed");
        AddPlacement(E::OnBannerAdShown, "OnBannerAdShown");
        AddPlacement(E::OnBannerAdHidden, "OnBannerAdHidden");
        AddPlacement(E::OnBannerAdDestroyed, "OnBannerAdDestroyed");
        AddPlacement(E::OnMrecAdLoadSuccess, "OnMrecAdLoadSuccess");
        AddPlacement(E::OnMrecAdLoadFailed, "OnMrecAdLoadFailed");
        AddPlacement(E::OnMrecAdShownEvent, "OnMrecAdShownEvent");
        AddPlacement(E::OnMrecAdHiddenEvent, "OnMrecAdHiddenEvent");
        AddPlacement(E::OnMrecAdDestroyedEvent, "OnMrecAdDestroyedEvent");
        AddPlacement(E::OnNativeOverlayAdLoadSuccess, "OnNativeOverlayAdLoadSuccess");
        AddPlacement(E::OnNativeOverlayAdLoadFailed, "OnNativeOverlayAdLoadFailed");
        AddPlacement(E::OnNativeOverlayAdShown, "OnNativeOverlayAdShown");
        AddPlacement(E::OnNativeOverlayAdHidden, "OnNativeOverlayAdHidden");
        AddPlacement(E::OnNativeOverlayAdDestroyed, "OnNativeOverlayAdDestroyed");
        AddPlacement(E::OnInterstitialAdLoadSuccess, "OnInterstitialAdLoadSuccess");
        AddPlacement(E::OnInterstitialAdLoadFailed, "OnInterstitialAdLoadFailed");
        AddPlacement(E::OnInterstitialAdShowFailed, "OnInterstitialAdShowFailed");
        AddPlacement(E::OnInterstitialAdShownEvent, "OnInterstitialAdShownEvent");
        AddPlacement(E::OnInterstitialAdCloseEvent, "OnInterstitialAdCloseEvent");
        AddPlacement(E::OnRewardedVideoAdLoadSuccess, "OnRewardedVideoAdLoadSuccess");
        AddPlacement(E::OnRewardedVideoAdLoadFailed, "OnRewardedVideoAdLoadFailed");
        AddPlacement(E::OnRewardedVideoAdShowFailed, "OnRewardedVideoAdShowFailed");
        AddPlacement(E::OnRewardedVideoAdCompleted, "OnRewardedVideoAdCompleted");
        AddPlacement(E::OnRewardedVideoAdShownEvent, "OnRewardedVideoAdShownEvent");
        AddPlacement(E::OnRewardedInterstitialAdLoadSuccess, "OnRewardedInterstitialAdLoadSuccess");
        AddPlacement(E::OnRewardedInterstitialAdLoadFailed, "OnRewardedInterstitialAdLoadFailed");
        AddPlacement(E::OnRewardedInterstitialAdShowFailed, "OnRewardedInterstitialAdShowFailed");
        AddPlacement(E::OnRewardedInterstitialAdCompleted, "OnRewardedInterstitialAdCompleted");
        AddPlacement(E::OnRewardedInterstitialAdShownEvent, "OnRewardedInterstitialAdShownEvent");
        AddMessage(E::OnSpotlightLoadSuccess, "OnSpotlightLoadSuccess");
        AddMessage(E::OnSpotlightLoadFailed, "OnSpotlightLoadFailed");
        AddMessage(E::OnSpotlightShown, "OnSpotlightShown");
        AddMessage(E::OnSpotlightClicked, "OnSpotlightClicked");
        AddMessage(E::OnSpotlightHidden, "OnSpotlightHidden");
        bare_.push_back(E::OnSpotlightClosed.Add([this] { Note("OnSpotlightClosed()"); }));
        AddPlacement(E::OnAdBreakClosed, "OnAdBreakClosed");
        plugin_ = E::OnPluginInitializeEvent.Add([this](bool ok, AdMessage m) {
            Note("OnPluginInitializeEvent(" + std::string(ok ? "true" : "false") + "|" + Text(m) +
                 ")");
        });
        network_ = E::OnNetworkInitializeEvent.Add(
            [this](bool ok, ZelvikGames::Shared::Networks n, AdMessage m) {
                Note("OnNetworkInitializeEvent(" + std::string(ok ? "true" : "false") + "|" +
                     ZelvikGames::Shared::ToString(n) + "|" + Text(m) + ")");
            });
        adEvent_ = E::OnAdEvent.Add([this](ZelvikGames::Tidewell::AdType t,
                                           ZelvikGames::Tidewell::AdEventType e, AdMessage m) {
            Note("OnAdEvent(" + std::string(ToString(t)) + "|" + std::string(ToString(e)) + "|" +
                 Text(m) + ")");
        });
    }
    ~HubRecorder() {
        for (auto& [ev, s] : placement_) ev->Remove(s);
        for (auto& [ev, s] : message_) ev->Remove(s);
        for (auto s : bare_) TidewellEvents::OnSpotlightClosed.Remove(s);
        TidewellEvents::OnPluginInitializeEvent.Remove(plugin_);
        TidewellEvents::OnNetworkInitializeEvent.Remove(network_);
        TidewellEvents::OnAdEvent.Remove(adEvent_);
    }
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    std::vector<std::string> calls;

  private:
    void Note(std::string s) {
        calls.push_back(s);
        if (onCall) onCall(s);
    }
    void AddPlacement(TidewellEvents::PlacementEvent& ev, const char* name) {
        placement_.emplace_back(&ev, ev.Add([this, name](PlacementNames p, AdMessage m) {
            Note(std::string(name) + "(" + ZelvikGames::Shared::ToString(p) + "|" + Text(m) + ")");
        }));
    }
    void AddMessage(TidewellEvents::MessageEvent& ev, const char* name) {
        message_.emplace_back(&ev, ev.Add([this, name](AdMessage m) {
            Note(std::string(name) + "(" + Text(m) + ")");
        }));
    }

    std::vector<std::pair<TidewellEvents::PlacementEvent*, engine::Subscription>> placement_;
    std::vector<std::pair<TidewellEvents::MessageEvent*, engine::Subscription>> message_;
    std::vector<engine::Subscription> bare_;
    engine::Subscription plugin_, network_, adEvent_;
};

}  // namespace tidewell_test
