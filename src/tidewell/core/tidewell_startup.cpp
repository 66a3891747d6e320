/*
 * Takes the plugin from its first scene to running ad adapters, as a chain in which each stage
 * starts the next: privacy consent, settings overrides, app tracking, then analytics and the
 * networks. AdMob goes first; the pass over the registered adapters waits until AdMob's start
 * fails or its startup App Open step ends. Adapters report through callbacks that move them
 * between the lists of registry_, and a failed start can lead to a delayed retry. The flags in
 * startup_, with isInitiated and isInitialized, keep a stage from running twice when reports
 * repeat or cross.
 */
#include <algorithm>
#include <string>

#include "sdk/ad_network_client.h"
#include "shared/shared_utils.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/analytics/tw_game_analytics.h"
#include "tidewell/core/consent/tw_app_tracking.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/settings/tw_settings_helper.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/core/tidewell_events.h"
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"
#include "tidewell/networks/tw_ad_mob.h"
#include "tidewell/networks/tw_level_play.h"

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::Networks;

namespace {

std::string Name(Networks n) {
    return ZelvikGames::Shared::ToString(n);
}
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

}  // namespace

void Tidewell::Start() {
    // A later copy destroys itself on creation and takes no part.
    if (instance.Get() != this) return;
    // A remote config component already on the object is kept rather than doubled.
    if (TWSettings* s = TWSettings::Instance(); s && s->RemoteConfig())
        if (!GetComponent<TW_RemoteConfig>()) gameObject().AddComponent<TW_RemoteConfig>();

    const std::string path =
        std::string(kLoaderTemplate) + " (" +
        ZelvikGames::Shared::ToString(ZelvikGames::Shared::SharedUtils::GameOrientation) + ")";
    // Without a template for the current orientation the start-up goes on and adLoader is left as
    // it was.
    if (engine::Resources::HasTemplate(path)) {
        if (engine::GameObject* loader =
                engine::Resources::Instantiate(path, &gameObject().transform())) {
            loader->SetActive(false);
            adLoader = loader;
        }
    }
    engine::SceneManager::activeSceneChanged().Add(this, &Tidewell::OnSceneChanged);
    sdk::adnetwork::AppStateEventNotifier::AppStateChanged().Add(this,
                                                                 &Tidewell::OnAppStateChanged);
    subscribed_ = true;
}

void Tidewell::RemoveSubscriptions() {
    // Only an instance that got through Start has this flag set, so a copy that returned early
    // skips both removals, and so does a second call.
    if (subscribed_) {
        engine::SceneManager::activeSceneChanged().Remove(this, &Tidewell::OnSceneChanged);
        sdk::adnetwork::AppStateEventNotifier::AppStateChanged().Remove(
            this, &Tidewell::OnAppStateChanged);
        subscribed_ = false;
    }
    // Outside the check above because the startup App Open handlers come and go on their own,
    // independent of subscribed_.
    RemoveStartupAppOpenHandlers();
    TidewellEvents::OnAppOpenClosed.Remove(bannerRestoreClosed_);
    TidewellEvents::OnAppOpenShowFailed.Remove(bannerRestoreFailed_);
}

void Tidewell::OnSceneChanged(engine::Scene, engine::Scene) {
    // The flag means that the one chance to show the startup App Open ad is used up, either by a
    // show or, as here, by a scene change. If the ad is still loading at this point,
    // OnAppOpenLoadSuccess later finds the flag set and does not show it.
    if (!startup_.appOpenShownAtfirstStart) {
        LogInfo("First App Open ad disabled due to scene change event.");
        startup_.appOpenShownAtfirstStart = true;
    }
    ToggleAdLoader(false);
    HideAd(AdType::MediumRectangle);
}

void Tidewell::Initialize(std::optional<ProjectConfig> projectConfig,
                          std::optional<std::vector<AdConfig>> adConfig,
                          std::optional<std::vector<CampaignData>> campaignData) {
    // Set before the consent flow begins, so a second call made while that flow is still open
    // returns here and its arguments are dropped.
    if (isInitiated) return;
    isInitiated = true;
    engine::Time::SetTimeScale(1.0f);
    LogInfo("Initializing CMP");
    // Held in members because they are applied only in InitializePlugin, once consent has
    // succeeded.
    projectConfig_ = std::move(projectConfig);
    adConfig_ = std::move(adConfig);
    campaignData_ = std::move(campaignData);
    // The facade keeps the handler for the run; it must not call into a destroyed manager.
    engine::Handle<Tidewell> self(this);
    StartPrivacyConsent([self](bool success, std::string message) {
        if (Tidewell* t = self.Get()) t->OnConsentResult(success, std::move(message));
    });
}

void Tidewell::OnConsentResult(bool success, std::string message) {
    // A failure leaves isInitialized false, so a later success from the same flow can still carry
    // the start-up on.
    if (!success) {
        LogWarning(message);
        TidewellEvents::RaisePluginInitializeEvent(false, "Privacy flow failed.");
        return;
    }
    // A consent flow that reports success more than once continues the start-up only once.
    if (isInitialized) return;
    LogInfo(message);
    // Listeners run before InitializePlugin, so they must not count on the overrides or the
    // adapters being in place yet.
    TidewellEvents::RaisePluginInitializeEvent(true, "Privacy flow completed.");
    InitializePlugin();
}

void Tidewell::InitializePlugin() {
    engine::Time::SetTimeScale(1.0f);
    LogInfo("Initializing Plugin");
    if (projectConfig_) {
        LogInfo(std::string("Overriding project data with: Logs(") +
                TrueFalse(projectConfig_->IsLogsEnabled) + ") | TestAds(" +
                TrueFalse(projectConfig_->IsTestAdsEnabled) + ") | NetworkAds(" +
                TrueFalse(projectConfig_->IsShowAdsEnabled) + ") | CrossPromo(" +
                TrueFalse(projectConfig_->IsShowCrossPromoEnabled) + ")");
        TWSettingsHelper::OverrideProjectData(projectConfig_);
    }
    TWSettingsHelper::_campaigns = campaignData_;
    // An optional that holds an empty list counts as no data, the same as an absent one.
    if (adConfig_ && !adConfig_->empty())
        TWSettingsHelper::SetMediationData(adConfig_);
    else
        LogInfo("No data present on server. Reverting to default settings !");
    InitializeAppTracking();
    // True means that consent and settings are done, not that a network is ready: the AdMob start
    // waits at least for the end of the frame.
    isInitialized = true;
}

void Tidewell::InitializeAppTracking() {
    LogInfo("Initializing AppTracking");
    auto* tracking = gameObject().AddComponent<TW_AppTracking>();
    engine::Handle<Tidewell> self(this);
    // The value is only logged. Whatever the tracking result, the start-up goes on to
    // InitializeSDKs.
    tracking->Initialize([self](int value, std::string message) {
        Tidewell* t = self.Get();
        if (!t) return;
        engine::Time::SetTimeScale(1.0f);
        LogInfo("AppTracking Initialized with value: " + std::to_string(value) + " (" + message +
                ")");
        t->InitializeSDKs();
    });
    engine::Destroy(tracking);
}

void Tidewell::InitializeSDKs() {
    StartCoroutine(InitializeAnalytics());
    // Must come before InitializeAdMob, which finds its adapter through the registry.
    RegisterAdNetworks();
    StartCoroutine(InitializeAdMob());
    // The attribution and additional-network routines: an end-of-frame wait each.
    StartCoroutine(WaitEndOfFrame());
    StartCoroutine(WaitEndOfFrame());
}

engine::Routine Tidewell::WaitEndOfFrame() {
    co_await engine::EndOfFrame();
}

engine::Routine Tidewell::InitializeAnalytics() {
    co_await engine::EndOfFrame();
    LogInfo("Initializing Analytics");
    AddGameAnalytics();
}

void Tidewell::RegisterAdNetworks() {
    // Emptying the lists while reusing components already on the object means a repeated call
    // leaves one entry and one component per adapter.
    registry_.Clear();
    auto* adMob = GetComponent<TW_AdMob>();
    if (!adMob) adMob = gameObject().AddComponent<TW_AdMob>();
    _adMob = adMob;
    // The registry finds adapters by comparing Network(), so this has to be set before
    // InitializeAdMob does its lookup.
    adMob->SetNetwork(Networks::ADMOB);
    registry_.Register(adMob);
    auto* levelPlay = GetComponent<TW_LevelPlay>();
    if (!levelPlay) levelPlay = gameObject().AddComponent<TW_LevelPlay>();
    _levelPlay = levelPlay;
    levelPlay->SetNetwork(Networks::LEVELPLAY);
    registry_.Register(levelPlay);
}

namespace {

// A start report bound to the manager and its adapter: dropped once either is destroyed.
template <class F>
InitializeCallback Bound(Tidewell* owner, IAdNetwork* adapter, F f) {
    // An adapter may report long after Initialize returned, so raw pointers could dangle by then.
    // The handles are read at the time of the report, and the message is copied into a string that
    // the handler owns.
    engine::Handle<Tidewell> self(owner);
    NetworkHandle network(adapter);
    return [self, network, f](bool ok, std::string_view message, AdResultCode code) {
        Tidewell* t = self.Get();
        IAdNetwork* a = network.Get();
        if (t && a) f(t, a, ok, std::string(message), code);
    };
}

}  // namespace

engine::Routine Tidewell::InitializeAdMob() {
    co_await engine::EndOfFrame();
    IAdNetwork* adapter = registry_.FirstRegistered(Networks::ADMOB);
    if (!adapter) co_return;
    LogInfo("Initializing " + Name(Networks::ADMOB) + " Ad Network]");
    adapter->Initialize(Bound(
        this, adapter, [](Tidewell* t, IAdNetwork* a, bool ok, std::string m, AdResultCode code) {
            t->OnAdMobStarted(a, ok, std::move(m), code);
        }));
}

void Tidewell::OnAdMobStarted(IAdNetwork* adapter, bool success, std::string message,
                              AdResultCode code) {
    // Success holds the other networks back until the App Open step ends, and AdMob's other
    // formats are requested only then. Failure starts the pass over the registered adapters right
    // away.
    if (success) {
        registry_.RegisterInitialized(adapter);
        registry_.Deregister(adapter);
        TidewellEvents::RaiseNetworkInitializeEvent(true, Networks::ADMOB, message);
        LogInfo("Requesting App Open ad for app startup");
        // The flag and both handlers are in place before the request, because OnAppOpenLoadSuccess
        // and EndStartupAppOpenStep ignore a result that arrives while the flag is false.
        startup_.appOpenRunning = true;
        TidewellEvents::OnAppOpenLoadSuccess.Add(this, &Tidewell::OnAppOpenLoadSuccess);
        TidewellEvents::OnAppOpenLoadFailed.Add(this, &Tidewell::OnAppOpenLoadFailed);
        StartCoroutine(RequestAdFromNetwork(AdType::AppOpen, adapter, 0));
        return;
    }
    LogWarning(message);
    registry_.RegisterFailed(adapter);
    if (code == AdResultCode::NoIds) registry_.RegisterNoIds(adapter);
    // The adapter was not deregistered, so this pass includes it again.
    StartCoroutine(InitializeAdNetworks());
    TidewellEvents::RaiseNetworkInitializeEvent(false, Networks::ADMOB, message);
}

void Tidewell::RemoveStartupAppOpenHandlers() {
    TidewellEvents::OnAppOpenLoadSuccess.Remove(this, &Tidewell::OnAppOpenLoadSuccess);
    TidewellEvents::OnAppOpenLoadFailed.Remove(this, &Tidewell::OnAppOpenLoadFailed);
    TidewellEvents::OnAppOpenClosed.Remove(this, &Tidewell::OnAppOpenClosedEvent);
    // Show failures share the load failure handler, so the removal has to name that same method.
    TidewellEvents::OnAppOpenShowFailed.Remove(this, &Tidewell::OnAppOpenLoadFailed);
}

void Tidewell::OnAppOpenLoadSuccess(PlacementNames, AdMessage) {
    // App Open ads loaded after the startup step has ended also raise this event and are none of
    // its business.
    if (!startup_.appOpenRunning) return;
    TidewellEvents::OnAppOpenLoadSuccess.Remove(this, &Tidewell::OnAppOpenLoadSuccess);
    TidewellEvents::OnAppOpenLoadFailed.Remove(this, &Tidewell::OnAppOpenLoadFailed);
    // The scene changed while the ad was loading. The step ends here without a show, so this
    // branch does what EndStartupAppOpenStep would: it clears the running flag, requests AdMob's
    // formats and starts the pass.
    if (startup_.appOpenShownAtfirstStart) {
        startup_.appOpenRunning = false;
        LogInfo("Unable to show App Open ad because splash scene passed.");
        RequestAdsOnInitialize(registry_.FirstInitialized(Networks::ADMOB));
        StartCoroutine(InitializeAdNetworks());
        return;
    }
    startup_.appOpenShownAtfirstStart = true;
    startup_.appOpenShowing = true;
    LogInfo("Showing App Open ad for app startup");
    // Added only once a show is certain to be tried. From here the step stays open until one of
    // these two events ends it.
    TidewellEvents::OnAppOpenClosed.Add(this, &Tidewell::OnAppOpenClosedEvent);
    TidewellEvents::OnAppOpenShowFailed.Add(this, &Tidewell::OnAppOpenLoadFailed);
    StartCoroutine(ShowAdDelayed(AdType::AppOpen, PlacementNames::AppOpen, 0));
}

void Tidewell::OnAppOpenClosedEvent(PlacementNames, AdMessage) {
    EndStartupAppOpenStep(true, {});
}

void Tidewell::OnAppOpenLoadFailed(PlacementNames, AdMessage message) {
    EndStartupAppOpenStep(false, message.value_or(std::string_view()));
}

void Tidewell::EndStartupAppOpenStep(bool closed, std::string_view message) {
    // Closing, load failure and show failure all end up here. The first one clears the flag, and
    // later ones return, so AdMob's formats are requested once for this step.
    if (!startup_.appOpenRunning) return;
    startup_.appOpenRunning = false;
    startup_.appOpenShowing = false;
    RemoveStartupAppOpenHandlers();
    StartCoroutine(InitializeAdNetworks());
    // The lookup gives null if the adapter was destroyed meanwhile; RequestAdsOnInitialize then
    // logs a warning and returns.
    RequestAdsOnInitialize(registry_.FirstInitialized(Networks::ADMOB));
    if (!closed)
        LogWarning(
            "ADMOB First App Open ad failed to load/show. Proceeding with remaining network "
            "initialization | " +
            std::string(message));
}

engine::Routine Tidewell::InitializeAdNetworks() {
    // Several paths lead here, but the pass runs once. The flag is set before the first wait, so a
    // second routine started in the same frame also stops.
    if (startup_.remainingPassStarted) co_return;
    startup_.remainingPassStarted = true;
    co_await engine::EndOfFrame();
    // A copy, because OnPassStarted deregisters adapters while this loop is still suspended
    // between them.
    const AdapterRegistry::List pass = registry_.Registered();
    // After a good AdMob start only LevelPlay is left and the total is 1. After a failed one both
    // are listed and the total is 2. An adapter destroyed later still counts in the total.
    startup_.totalNetworks = static_cast<int32_t>(pass.size());
    LogInfo("Initializing (" + std::to_string(startup_.totalNetworks) + ") Ad networks");
    for (size_t i = 0; i < pass.size(); ++i) {
        // An adapter destroyed since the pass began is skipped.
        IAdNetwork* adapter = pass[i].Get();
        if (!adapter) continue;
        LogInfo("Initializing " + Name(adapter->Network()) + " [" + std::to_string(i + 1) +
                " out of " + std::to_string(startup_.totalNetworks) + " Ad Networks]");
        adapter->Initialize(
            Bound(this, adapter,
                  [](Tidewell* t, IAdNetwork* a, bool ok, std::string m, AdResultCode code) {
                      t->OnPassStarted(a, ok, std::move(m), code);
                  }));
        // Spreads the starts out to one adapter per frame.
        co_await engine::EndOfFrame();
        if (!GetComponent<TW_ZelvikAds>()) {
            auto* zelvik = gameObject().AddComponent<TW_ZelvikAds>();
            _ZelvikAds = zelvik;
            zelvik->Initialize();
        }
        if (registry_.AnyFailed()) ScheduleRetryPass();
    }
}

void Tidewell::OnPassStarted(IAdNetwork* adapter, bool success, std::string message,
                             AdResultCode code) {
    if (success) {
        // Also clears an earlier failure, as when AdMob failed at first and starts in this pass.
        registry_.RegisterInitialized(adapter);
        registry_.Deregister(adapter);
        TidewellEvents::RaiseNetworkInitializeEvent(true, adapter->Network(), message);
        RequestAdsOnInitialize(adapter);
        return;
    }
    LogWarning(message);
    // Must precede ScheduleRetryPass, which looks for something to retry in the failed list.
    registry_.RegisterFailed(adapter);
    TidewellEvents::RaiseNetworkInitializeEvent(false, adapter->Network(), message);
    // A failure reported after the pass looked at the list is retried all the same; an adapter
    // without ids would only fail again.
    if (code == AdResultCode::NoIds)
        registry_.RegisterNoIds(adapter);
    else
        ScheduleRetryPass();
}

void Tidewell::ScheduleRetryPass() {
    // One wait serves every failure that falls inside it. With failures at 0 and 12 seconds, the
    // second schedules nothing, and both adapters are retried when the first wait ends at 30.
    if (startup_.retryPassWaiting) return;
    // Adapters refused for missing ids are not retried: nothing changes their ids in the run.
    if (!registry_.AnyRetriable()) return;
    startup_.retryPassWaiting = true;
    StartCoroutine(InitializeFailedAdNetworks());
}

engine::Routine Tidewell::InitializeFailedAdNetworks() {
    co_await engine::WaitRealSeconds(30.0f);
    // Cleared before the retries, so that an adapter failing again can schedule the next wait.
    startup_.retryPassWaiting = false;
    // The failed adapters may have started or been destroyed during the wait.
    if (!registry_.AnyFailed()) co_return;
    // Failed() returns a copy, so a report that arrives during Initialize can change the
    // registry's list without disturbing this loop.
    for (const NetworkHandle& failed : registry_.Failed()) {
        IAdNetwork* adapter = failed.Get();
        if (!adapter || registry_.HasNoIds(adapter)) continue;
        adapter->Initialize(
            Bound(this, adapter,
                  [](Tidewell* t, IAdNetwork* a, bool ok, std::string m, AdResultCode code) {
                      t->OnRetryStarted(a, ok, std::move(m), code);
                  }));
    }
}

void Tidewell::OnRetryStarted(IAdNetwork* adapter, bool success, std::string message,
                              AdResultCode code) {
    if (success) {
        registry_.RegisterInitialized(adapter);
        TidewellEvents::RaiseNetworkInitializeEvent(true, adapter->Network(), message);
        // As on a first start: otherwise nothing loads this adapter's formats all run.
        RequestAdsOnInitialize(adapter);
        return;
    }
    LogWarning(message);
    registry_.RegisterFailed(adapter);
    TidewellEvents::RaiseNetworkInitializeEvent(false, adapter->Network(), message);
    // Recorded before the check below, so an adapter refused for missing ids does not by itself
    // cause another 30 second wait.
    if (code == AdResultCode::NoIds) registry_.RegisterNoIds(adapter);
    if (registry_.AnyFailed()) ScheduleRetryPass();
}

void Tidewell::RequestAdsOnInitialize(IAdNetwork* adapter) {
    if (!adapter) {
        LogWarning("Trying Requesting NULL network.");
        return;
    }
    // With automatic requests off, nothing is loaded here and the caller's start-up steps carry
    // on.
    if (!TWSettings::GetAutoRequestAds()) return;
    LogInfo("Requesting ads of " + Name(adapter->Network()) + " upon initialization.");
    if (TWSettings::GetBanner()) StartCoroutine(RequestAdFromNetwork(AdType::Banner, adapter, 1));
    if (TWSettings::GetMediumRectangle())
        StartCoroutine(RequestAdFromNetwork(AdType::MediumRectangle, adapter, 1));
    // One setting covers two formats: with only banner and interstitial enabled, three requests go
    // out.
    if (TWSettings::GetInterstitial()) {
        StartCoroutine(RequestAdFromNetwork(AdType::Interstitial, adapter, 0.5f));
        StartCoroutine(RequestAdFromNetwork(AdType::InterstitialSecondary, adapter, 0.5f));
    }
    if (TWSettings::GetRewardedVideo())
        StartCoroutine(RequestAdFromNetwork(AdType::RewardedVideo, adapter, 0.5f));
    if (TWSettings::GetRewardedInterstitial())
        StartCoroutine(RequestAdFromNetwork(AdType::RewardedInterstitial, adapter, 0.5f));
    if (TWSettings::GetNativeOverlay())
        StartCoroutine(RequestAdFromNetwork(AdType::NativeOverlay, adapter, 0.5f));
}
