/*
 * Carries an ad from request to close. ShowAd and RequestAd check the settings, pick an adapter
 * from registry_ and give it a callback; show reports come back to OnShowInteraction, load results
 * go to TidewellEvents or into a retry. The full-screen record in serving_ decides on refusals, on
 * the time hold and on when a request may replace an ad. When a show ends, the same format is
 * requested again if auto requests are on. The flag pauseBackgroundAds links the show path to
 * OnAppStateChanged, so that returning from an ad does not bring up an app-open.
 */
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "sdk/ad_network_client.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"
#include "tidewell/modules/ad_break/tw_ad_break.h"
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"
#include "tidewell/networks/tw_ad_mob.h"
#include "tidewell/networks/tw_level_play.h"

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::Networks;

namespace {

std::string Name(AdType t) {
    return std::string(ToString(t));
}
std::string Name(Networks n) {
    return ZelvikGames::Shared::ToString(n);
}
std::string Name(PlacementNames p) {
    return ZelvikGames::Shared::ToString(p);
}

// Formats not listed go to LevelPlay, so a new AdMob format needs a case here. Showing, requesting
// and the state queries share this choice and therefore ask the same network.
Networks RouteOf(AdType type) {
    switch (type) {
        case AdType::AppOpen:
        case AdType::NativeOverlay:
        case AdType::RewardedInterstitial:
            return Networks::ADMOB;
        default:
            return Networks::LEVELPLAY;
    }
}

// A delay as a plain number: "5", "60", "7.5".
std::string Plain(float seconds) {
    // A stream drops trailing zeros, where std::to_string would give "5.000000".
    std::ostringstream out;
    out << seconds;
    return out.str();
}

constexpr bool IsFullScreen(AdType type) {
    return ServingState::IsFullScreen(type);
}

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

}  // namespace

// Logs the reason for a refusal and leaves raising the event to the caller.
bool Tidewell::CanServeAd(AdType adType, PlacementNames placementName) {
    // Stands first on purpose: rewarded video is served even with advertisements switched off or
    // its placement disabled.
    if (adType == AdType::RewardedVideo) return true;
    if (!TWSettings::IsAdvertisementsEnabled()) {
        LogWarning("Ads are not enabled for this project.");
        return false;
    }
    // Default names no entry in the settings, so just the general switch applies to it.
    if (placementName == PlacementNames::Default) return true;
    const auto entry = TWSettings::GetPlacementDataByName(placementName);
    if (!entry) {
        LogWarning(Name(placementName) + " placement has not been added to the project.");
        return false;
    }
    if (!entry->IsEnabled) {
        LogWarning("Placement [" + entry->PlacementName.value_or("") + "] is disabled.");
        return false;
    }
    return true;
}

// Returns before the ad is up; the outcome arrives through TidewellEvents.
void Tidewell::ShowAd(AdType adType, PlacementNames placementName) {
    StartCoroutine(ShowAdDelayed(adType, placementName, 0));
}

// The checks run in a fixed order: format and placement, settings, background pause, full-screen
// refusal, availability, then the wait and the adapter. The parameters are taken by value because
// the coroutine outlives its caller's frame.
engine::Routine Tidewell::ShowAdDelayed(AdType adType, PlacementNames placementName, float delay) {
    co_await engine::EndOfFrame();
    bool primaryInterstitial = false;
    switch (adType) {
        // The formats with a placement of their own overrule the caller's, so the settings check
        // and the events below use the fixed one.
        case AdType::Banner:
            placementName = PlacementNames::Banner;
            break;
        case AdType::AppOpen:
            placementName = PlacementNames::AppOpen;
            break;
        case AdType::MediumRectangle:
            placementName = PlacementNames::MediumRectangle;
            break;
        case AdType::NativeOverlay:
            placementName = PlacementNames::NativeOverlay;
            break;
        case AdType::Interstitial:
            // Without this adapter the type stays Interstitial, and IsAdAvailable turns it down
            // further on.
            if (TW_LevelPlay* lp = _levelPlay.Get()) {
                if (lp->IsInterstitialPrimaryOnCooldown()) {
                    adType = AdType::InterstitialSecondary;
                    // The line names the whole configured cooldown, not the time left, and 60 when
                    // there are no settings.
                    const TWSettings* s = TWSettings::Instance();
                    LogInfo("Primary interstitial is on cooldown for " +
                            Plain(s ? s->AdCooldownTime() : 60.0f) +
                            " seconds. Switching to secondary interstitial.");
                } else if (!lp->IsAdAvailable(AdType::Interstitial)) {
                    adType = AdType::InterstitialSecondary;
                    LogInfo(
                        "Primary interstitial is not available right now. Switching to "
                        "secondary interstitial.");
                }
            }
            // Evaluated after the possible switch, so a secondary interstitial waits for the
            // caller's delay instead of the fixed half second.
            primaryInterstitial = adType == AdType::Interstitial;
            break;
        default:
            break;
    }
    // Comes after the switch because it must judge the final type and placement.
    if (!CanServeAd(adType, placementName)) {
        TidewellEvents::RaiseAdEvent(
            adType, placementName, AdEventType::AdFailedToShow,
            Name(adType) + " failed to show for placement " + Name(placementName) + ".");
        co_return;
    }
    if (adType == AdType::AppOpen && pauseBackgroundAds) {
        LogInfo("App Open ad not shown. Background ads are paused.");
        // The start-up must still go on to the other adapters.
        if (startup_.appOpenShowing)
            EndStartupAppOpenStep(false, "App Open ad not shown. Background ads are paused.");
        co_return;
    }
    // Before the availability test, whose failure hides the loader of an app-open on screen.
    if (RefuseFullScreenShow(adType, placementName, false)) co_return;
    if (!IsAdAvailable(adType)) {
        TidewellEvents::RaiseAdEvent(adType, placementName, AdEventType::AdFailedToShow,
                                     Name(adType) + " failed to show for placement " +
                                         Name(placementName) + " due to unavailability/expiry.");
        // The pause screen and the revive set their own time scale in the same frame.
        HideAdLoaderIfShowing();
        co_return;
    }
    // A primary interstitial waits 0.5 seconds whatever delay was passed; ShowAd passes 0 for the
    // others.
    co_await engine::WaitRealSeconds(primaryInterstitial ? 0.5f : delay);
    // Looked up after the wait, since the set of initialized adapters may have changed during it.
    IAdNetwork* network = registry_.FirstInitialized(RouteOf(adType));
    if (!network) {
        TidewellEvents::RaiseAdEvent(adType, placementName, AdEventType::AdFailedToShow,
                                     "No available " + Name(adType) + " to show for placement " +
                                         Name(placementName) + " for any network.");
        co_return;
    }
    // Another show may have come up during the wait.
    if (RefuseFullScreenShow(adType, placementName, true)) co_return;
    LogInfo("Showing " + Name(adType) + " using " + Name(network->Network()) + " for placement " +
            Name(placementName) + ".");
    // The id must exist before the adapter is called, because a report compares its own id with
    // the current show.
    const uint32_t showId = serving_.Begin(adType);
    // The callback may come after this object is destroyed, so it holds a handle rather than a
    // bare this.
    engine::Handle<Tidewell> self(this);
    // The adapter may be destroyed before its show reports: the report then re-requests nothing.
    const NetworkHandle adapter(network);
    // The placement sent back by the adapter is ignored; events carry the one asked for here.
    network->ShowAd(
        adType, placementName,
        [self, adType, placementName, adapter, showId](
            AdEventType eventType, PlacementNames, std::string_view message, AdResultCode code) {
            if (Tidewell* t = self.Get())
                t->OnShowInteraction(adType, placementName, adapter.Get(), showId, eventType,
                                     message, code);
        });
}

// Returns true after having reported the refusal, so the caller just stops. ShowAdDelayed calls it
// twice: before the wait with gap false, and after it with gap true, when the time since the last
// close is judged at the moment of showing.
bool Tidewell::RefuseFullScreenShow(AdType adType, PlacementNames placement, bool gap) {
    if (!IsFullScreen(adType)) return false;
    const float least = TWSettings::GetFullScreenAdGap();
    const auto refusal = serving_.Refuse(adType, gap, Now(), least);
    if (!refusal) return false;
    std::string text = Name(adType) + " failed to show for placement " + Name(placement) + ": ";
    // The elapsed time is rounded down to a tenth: 4.97 seconds reads as 4.9, where rounding up
    // would print "5 seconds ago, 5 must pass".
    if (refusal->code == AdResultCode::AlreadyShowing)
        text += Name(refusal->onScreen) + " is already showing.";
    else
        text += "the last full-screen ad closed " +
                Plain(static_cast<float>(std::floor(refusal->since * 10) / 10)) + " seconds ago, " +
                Plain(least) + " must pass.";
    LogWarning(text);
    // No adapter took part, hence the null network and the id 0.
    OnShowInteraction(adType, placement, nullptr, 0, AdEventType::AdFailedToShow, text,
                      refusal->code);
    return true;
}

// Adapter reports and refusals meet here. The records are updated first, then loader, banner and
// pause, then the event is raised, and last comes the new request, so handlers see the state as it
// is after the report.
void Tidewell::OnShowInteraction(AdType adType, PlacementNames placement, IAdNetwork* network,
                                 uint32_t showId, AdEventType eventType, std::string_view message,
                                 AdResultCode code) {
    const bool ended =
        eventType == AdEventType::AdClosed || eventType == AdEventType::AdFailedToShow;
    TrackFullScreen(adType, eventType);
    // A late report from an earlier show is not the current one: it must not end or mark the newer
    // show, though its event is still raised.
    const bool mine = serving_.IsCurrent(showId);
    if (ended && mine) serving_.End(showId, Now());
    // A refusal presented nothing: another ad may be on screen, so it hides no loader, lifts no
    // background pause and loads nothing (a load now would destroy the ad that shows).
    if (eventType == AdEventType::AdFailedToShow && IsShowRefusal(code)) {
        TidewellEvents::RaiseAdEvent(adType, placement, eventType, message);
        return;
    }
    if (eventType == AdEventType::AdShown && mine) serving_.MarkShown(showId);
    if (eventType == AdEventType::AdShown) {
        if (adType == AdType::AppOpen) {
            ToggleAdLoader(true);
            // A set bannerRestoreClosed_ means the handlers are already waiting, so a repeated
            // AdShown neither hides the banner again nor registers them twice.
            if (GetAdState(AdType::Banner) == AdState::Showing && !bannerRestoreClosed_) {
                HideAd(AdType::Banner);
                // Restored once, on the close or on a failure to show of the app-open.
                bannerRestoreClosed_ = TidewellEvents::OnAppOpenClosed.Add(
                    [this](PlacementNames, AdMessage) { RestoreBannerAfterAppOpen(); }, this);
                bannerRestoreFailed_ = TidewellEvents::OnAppOpenShowFailed.Add(
                    [this](PlacementNames, AdMessage) { RestoreBannerAfterAppOpen(); }, this);
            }
        }
        // No app-open on return to the foreground over any full-screen ad, an app-open included.
        if (IsFullScreen(adType)) pauseBackgroundAds = true;
    } else if (ended) {
        // The loader is raised for app-opens alone, so other formats leave it and the time scale
        // as they are.
        if (adType == AdType::AppOpen) ToggleAdLoader(false);
        // Takes effect after a delay, so the return to the foreground that goes with the close
        // still finds app-opens paused.
        ResumeBackgroundAds();
    }
    // For an app-open that closed or failed, this call also runs RestoreBannerAfterAppOpen if a
    // banner was hidden for it.
    TidewellEvents::RaiseAdEvent(adType, placement, eventType, message);
    // A presentation failure reported by the adapter empties the format like a close does.
    if (ended && network && TWSettings::GetAutoRequestAds())
        StartCoroutine(RequestAdFromNetwork(adType, network, 5.0f));
}

void Tidewell::TrackFullScreen(AdType adType, AdEventType eventType) {
    if (!IsFullScreen(adType)) return;
    // The last argument is true when a show failed while the adapter still reports that format as
    // showing: the failed show then says nothing about the ad on screen.
    serving_.Track(
        adType, eventType,
        eventType == AdEventType::AdFailedToShow && GetAdState(adType) == AdState::Showing);
    ApplyFullScreenHold();
}

void Tidewell::ApplyFullScreenHold() {
    // Nothing of the game runs on behind a full-screen ad; a reward granted before the close
    // does not let play go on unseen.
    if (serving_.AnyOnScreen())
        engine::Time::SetHold(engine::TimeHold::FullScreenAd, 0.0f);
    else
        engine::Time::ReleaseHold(engine::TimeHold::FullScreenAd);
}

void Tidewell::Update() {
    if (!serving_.AnyOnScreen()) return;
    // The hold must not outlive an ad that never reports its close, nor may such an ad keep
    // refusing every later full-screen show; what its close would have lifted is lifted.
    if (serving_.Sweep([this](AdType f) { return GetAdState(f) == AdState::Showing; }, Now()))
        ResumeBackgroundAds();
    // Follows the sweep in the same frame, because the next Update returns at its first line once
    // nothing is on screen.
    ApplyFullScreenHold();
}

void Tidewell::RestoreBannerAfterAppOpen() {
    // Both handlers go, whichever of them fired, so one app-open restores the banner once.
    // Clearing the two ids lets the next app-open register again.
    TidewellEvents::OnAppOpenClosed.Remove(bannerRestoreClosed_);
    TidewellEvents::OnAppOpenShowFailed.Remove(bannerRestoreFailed_);
    bannerRestoreClosed_ = {};
    bannerRestoreFailed_ = {};
    ToggleAdLoader(false);
    ShowAd(AdType::Banner, PlacementNames::Banner);
}

// Without a loader object neither the log line nor the time scale is touched. Hiding sets the
// scale to 1, not to its earlier value, so code that has set its own scale should go through
// HideAdLoaderIfShowing.
void Tidewell::ToggleAdLoader(bool isActive) {
    engine::GameObject* loader = adLoader.Get();
    if (!loader) return;
    LogInfo(std::string("Toggling Ad loader state to : ") + (isActive ? "True" : "False"));
    loader->SetActive(isActive);
    engine::Time::SetTimeScale(isActive ? 0.0001f : 1.0f);
}

engine::Routine Tidewell::DisableAdLoader() {
    // Real seconds are needed while the loader slows time: at a scale of 0.0001, two scaled
    // seconds would last 20000 real ones. The loader is looked up after the wait, as it may be
    // gone by then.
    co_await engine::WaitRealSeconds(2.0f);
    if (engine::GameObject* loader = adLoader.Get()) loader->SetActive(false);
}

void Tidewell::HideAdLoaderIfShowing() {
    engine::GameObject* loader = adLoader.Get();
    if (!loader) return;
    if (loader->activeSelf()) {
        ToggleAdLoader(false);
        return;
    }
    // Already hidden: the line is written all the same, the caller's time scale stays.
    LogInfo("Toggling Ad loader state to : False");
}

void Tidewell::PauseBackgroundAds() {
    LogInfo("Pause background ads routine");
    pauseBackgroundAds = true;
}

void Tidewell::ResumeBackgroundAds() {
    StartCoroutine(ResumeAdsRoutine());
}

engine::Routine Tidewell::ResumeAdsRoutine() {
    // Counts game time, unlike the other waits here, so time spent under a full-screen hold does
    // not use up the two seconds.
    co_await engine::WaitSeconds(2.0f);
    LogInfo("Resume background ads routine");
    pauseBackgroundAds = false;
}

// Both directions are recorded in analytics and in the log; just a return to the foreground can
// lead to an app-open.
void Tidewell::OnAppStateChanged(sdk::adnetwork::AppState state) {
    const bool foreground = state == sdk::adnetwork::AppState::Foreground;
    GenericDesignEvent(foreground ? "foreground" : "background");
    LogInfo(std::string("App state changed to: ") + (foreground ? "Foreground" : "Background") +
            " and pauseBackgroundAds [" + (pauseBackgroundAds ? "True" : "False") + "]");
    if (!foreground) return;
    // An app-open already up (the start-up's, say) is not shown over by a second one.
    if (FullScreenAdOnScreen()) {
        LogInfo("App Open ad not shown. A full-screen ad is on screen.");
        return;
    }
    // ShowAdDelayed tests the pause again after the end of the frame, so one set in between still
    // stops the ad.
    if (isInitiated && isInitialized && !pauseBackgroundAds)
        StartCoroutine(ShowAdDelayed(AdType::AppOpen, PlacementNames::AppOpen, 0));
}

// The placement serves for the settings check and the messages; the adapter is asked for the type
// alone. A missing network is logged but raises no event.
void Tidewell::RequestAd(AdType adType, PlacementNames placement) {
    if (!CanServeAd(adType, placement)) {
        TidewellEvents::RaiseAdEvent(
            adType, placement, AdEventType::AdFailedToLoad,
            Name(adType) + " cannot be requested for placement " + Name(placement) + ".");
        return;
    }
    const Networks route = RouteOf(adType);
    LogInfo(
        (route == Networks::ADMOB ? "Overriding Network for " : "Choosing default network for ") +
        Name(adType));
    if (IAdNetwork* network = registry_.FirstInitialized(route)) {
        // The delay of 1 second is also the starting value from which the back-off after a failure
        // is worked out.
        StartCoroutine(RequestAdFromNetwork(adType, network, 1.0f));
        return;
    }
    LogInfo("No network available for placement " + Name(placement) + " and adtype " +
            Name(adType));
}

// One attempt at loading; a failed one starts the next with a longer delay. Restrictions and
// unsupported types are reported before the wait, so they do not cost the delay.
engine::Routine Tidewell::RequestAdFromNetwork(AdType adType, NetworkHandle network, float delay) {
    co_await engine::EndOfFrame();
    // Each wait may outlast the adapter: a destroyed one ends the request without a word.
    if (!network) co_return;
    // Checked on each attempt, so switching advertisements off ends a running chain of retries.
    // Default leaves placement settings out of it.
    if (!CanServeAd(adType, PlacementNames::Default)) {
        TidewellEvents::RaiseAdEvent(
            adType, PlacementNames::Default, AdEventType::AdFailedToLoad,
            Name(adType) + " cannot be requested due to ad serving restrictions.");
        co_return;
    }
    const auto supported = network->SupportedAdTypes();
    if (std::find(supported.begin(), supported.end(), adType) == supported.end()) {
        TidewellEvents::RaiseAdEvent(
            adType, PlacementNames::Default, AdEventType::AdFailedToLoad,
            "AdType " + Name(adType) + " is not supported by " + Name(network->Network()) + ".");
        co_return;
    }
    co_await engine::WaitRealSeconds(delay);
    // The adapter replaces the ad object of an accepted request: never while that ad shows.
    if (serving_.Showing(adType))
        co_await engine::WaitUntil([this, adType] { return !serving_.Showing(adType); });
    // Tested again because the adapter may have gone during either of the two waits above.
    if (!network) co_return;
    if (!registry_.AnyInitialized()) {
        TidewellEvents::RaiseAdEvent(adType, PlacementNames::Default, AdEventType::AdFailedToLoad,
                                     "No ad networks are initialized or available.");
        co_return;
    }
    LogInfo("Requesting ad from " + Name(network->Network()) + " for " + Name(adType));
    engine::Handle<Tidewell> self(this);
    // The captured delay is the one this attempt used, and the next is derived from it, so no
    // counter is kept between attempts.
    network->RequestAd(adType, [self, adType, network, delay](
                                   bool success, std::string_view message, AdResultCode code) {
        Tidewell* t = self.Get();
        if (!t) return;
        if (success) {
            TidewellEvents::RaiseAdEvent(adType, PlacementNames::Default, AdEventType::AdLoaded,
                                         message);
            return;
        }
        // Judged by the code: the message is empty while adapter logs are off.
        if (IsAlreadyRefusal(code)) {
            // Ends the chain with a warning: no event is raised and no retry is started.
            LogWarning(message);
            return;
        }
        // Without ids a retry can only fail the same way.
        if (code == AdResultCode::NoIds) {
            TidewellEvents::RaiseAdEvent(adType, PlacementNames::Default,
                                         AdEventType::AdFailedToLoad, message);
            return;
        }
        // The retry begins by waiting for the end of the frame, so starting it before the event
        // does not put a new request ahead of the handlers. The number of retries has no limit
        // here.
        const float next = ServingState::NextBackOff(delay);
        t->StartCoroutine(t->RequestAdFromNetwork(adType, network, next));
        TidewellEvents::RaiseAdEvent(adType, PlacementNames::Default, AdEventType::AdFailedToLoad,
                                     std::string(message) + ". It will be requested again after " +
                                         Plain(next) + " seconds.");
    });
}

// Asks the adapter handle directly instead of registry_; a missing adapter counts as nothing
// available.
bool Tidewell::IsAdAvailable(AdType adType) {
    IAdNetwork* component = nullptr;
    if (RouteOf(adType) == Networks::ADMOB)
        component = _adMob.Get();
    else
        component = _levelPlay.Get();
    return component && component->IsAdAvailable(adType);
}

Tidewell::AdState Tidewell::GetAdState(AdType adType) {
    IAdNetwork* component = nullptr;
    if (RouteOf(adType) == Networks::ADMOB)
        component = _adMob.Get();
    else
        component = _levelPlay.Get();
    // With no adapter the state is NotLoaded, so the sweep in Update does not take such a format
    // as still showing.
    return component ? component->GetAdState(adType) : AdState::NotLoaded;
}

namespace {

// Raises the adapter's report as an event without passing through OnShowInteraction, so hiding or
// destroying starts no new request and leaves serving_ alone. Once the host is destroyed, the
// report is dropped.
AdInteractionCallback Reraise(engine::Handle<Tidewell> self, AdType adType) {
    return [self, adType](AdEventType eventType, PlacementNames placement, std::string_view message,
                          AdResultCode) {
        if (self) TidewellEvents::RaiseAdEvent(adType, placement, eventType, message);
    };
}

}  // namespace

// Goes to the initialized adapters of both networks whatever the type's route; an entry whose
// adapter has been destroyed is skipped.
void Tidewell::HideAd(AdType adType) {
    for (const NetworkHandle& n : registry_.Initialized())
        if (n) n->HideAd(adType, Reraise(this, adType));
}

void Tidewell::DestroyAd(AdType adType) {
    for (const NetworkHandle& n : registry_.Initialized())
        if (n) n->DestroyAd(adType, Reraise(this, adType));
}

// The ad break object is created on the first start and reused afterwards; pausing, resuming or
// stopping before that does nothing.
void Tidewell::StartAdBreak() {
    if (!_adBreak) {
        // An unknown template logs its one error naming the path.
        engine::GameObject* go = engine::Resources::Instantiate(kAdBreakTemplate);
        if (!go) return;
        _adBreak = go->GetComponent<TW_AdBreak>();
        if (!_adBreak) return;
        // The host must be set before StartRoutine runs below.
        _adBreak->SetHost(this);
    }
    _adBreak->StartRoutine();
}
void Tidewell::PauseAdBreak() {
    if (TW_AdBreak* b = _adBreak.Get()) b->PauseRoutine();
}
void Tidewell::ResumeAdBreak() {
    if (TW_AdBreak* b = _adBreak.Get()) b->ResumeRoutine();
}
void Tidewell::StopAdBreak() {
    if (TW_AdBreak* b = _adBreak.Get()) b->StopRoutine();
}

// Spotlight ads bypass ShowAdDelayed, so neither placement settings nor the full-screen gap is
// tested here. If none is ready, this call starts a request instead of showing one.
void Tidewell::ShowSpotlightAd() {
    if (!TWSettings::IsAdvertisementsEnabled()) {
        LogInfo("Spotlight ad not shown. Ads are disabled.");
        return;
    }
    TW_ZelvikAds* zelvik = _ZelvikAds.Get();
    if (!zelvik) {
        LogWarning("ZelvikAds manager is not initialized, cannot show spotlight ad.");
        return;
    }
    if (zelvik->IsSpotlightReady())
        zelvik->ShowAd();
    else
        StartCoroutine(zelvik->RequestAd(1.0f));
}
// Works with advertisements switched off too, so an ad already up can still be taken down.
void Tidewell::HideSpotlightAd() {
    if (TW_ZelvikAds* z = _ZelvikAds.Get()) z->HideAd();
}
