#pragma once
// The mediation manager: the one component through which the game reaches every advertising
// service. The game manager finds or creates it on the persistent "Tidewell" object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "shared/shared_base_classes.h"
#include "tidewell/base/i_ad_network.h"
#include "tidewell/core/tw_adapter_registry.h"
#include "tidewell/core/tw_serving_state.h"
#include "tidewell/modules/ad_break/tw_ad_break_host.h"

class TW_PrivacyConsent;
class TW_AdBreak;
namespace ZelvikGames::Tidewell {
class TW_AdMob;
class TW_LevelPlay;
class TW_ZelvikAds;
}  // namespace ZelvikGames::Tidewell
class TW_GameAnalytics;
namespace sdk::mediation {
struct ImpressionData;
}
namespace sdk::adnetwork {
struct AdValue;
struct ResponseInfo;
enum class AppState;
}  // namespace sdk::adnetwork

class Tidewell : public engine::Component, public TW_AdBreakHost {
  public:
    // --- Access point: the first manager created is kept; once the application began to quit
    // there is none, with a warning each time.
    static Tidewell* Instance();
    // Creation: a second manager destroys its own object while the first lives.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;
    // Process-wide state of the access point, for the tests' guard of process state.
    static bool ApplicationIsQuitting() { return applicationIsQuitting; }
    static void ResetAccessPoint();

    // --- Consent accessors: through the privacy facade once the first Initialize made it;
    // before that they do nothing or answer false, none and false.
    void ShowConsentDialogue();
    bool IsConsentRequired();
    std::optional<std::string> GetTCFConsentString();
    bool GetConsentState();

    // --- Privacy and analytics: the facade of the run, made by the start-up's privacy step, and
    // the analytics adapter, added once consent succeeded. The analytics operations forward
    // names lower-cased (ASCII letters only, so UTF-8 names stay intact) and do nothing while
    // there is no adapter.
    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GamePauseEvent();
    void GameResumeEvent();
    void GenericDesignEvent(std::string_view EventName);
    void GenericProgressionStart(std::string_view eventName);
    void GenericProgressionComplete(std::string_view eventName);
    void GenericProgressionFail(std::string_view eventName);
    void ProgressionStart(std::string_view EventName, int Index);
    void ProgressionComplete(std::string_view EventName, int Index);
    void ProgressionFail(std::string_view EventName, int Index);
    void ResourceAddedEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void ResourceSpentEvent(std::string_view Currency, float Amount, std::string_view ResourceType,
                            std::string_view ItemId);
    void AppOpenEvent(std::string_view eventType, std::string_view adPlacement);
    void BannerEvent(std::string_view eventType, std::string_view adPlacement);
    void MRECEvent(std::string_view eventType, std::string_view adPlacement);
    void InterstitialEvent(std::string_view eventType, std::string_view adPlacement);
    void RewardedVideoEvent(std::string_view eventType, std::string_view adPlacement);
    void ZelvikAdDisplayed(std::string_view appName);
    void ZelvikAdClicked(std::string_view appName);

    // --- Impression hooks of the two network adapters; they take the record and do nothing.
    void LevelPlayImpressionDataEvent(const sdk::mediation::ImpressionData* impressionData);
    void GoogleMobileAdsImpressionDataEvent(const sdk::adnetwork::AdValue* impressionData,
                                            const sdk::adnetwork::ResponseInfo* responseInfo,
                                            std::string_view adType, std::string_view adunit);

    // --- Start-up and serving.
    using AdType = ZelvikGames::Tidewell::AdType;
    using AdState = ZelvikGames::Tidewell::AdState;
    using IAdNetwork = ZelvikGames::Tidewell::IAdNetwork;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;
    using ProjectConfig = ZelvikGames::Shared::ProjectConfig;
    using AdConfig = ZelvikGames::Shared::AdConfig;
    using CampaignData = ZelvikGames::Shared::CampaignData;

    static constexpr std::string_view kLoaderTemplate =
        "ZelvikGames/Tidewell/Loader/Prefabs/Loader";
    static constexpr std::string_view kAdBreakTemplate =
        "ZelvikGames/Tidewell/AdBreak/Prefab/AdBreak";

    void Start() override;
    // Starts the start-up on the first call of the run; later calls do nothing.
    void Initialize(std::optional<ProjectConfig> projectConfig,
                    std::optional<std::vector<AdConfig>> adConfig,
                    std::optional<std::vector<CampaignData>> campaignData);
    bool IsInitialized() const { return isInitialized && isInitiated; }
    bool IsTWAvailable() const { return IsInitialized(); }
    float AdBreakIntervalIncrement() const override { return adBreakIntervalIncrement; }
    void SetAdBreakIntervalIncrement(float value) override { adBreakIntervalIncrement = value; }
    // The game's say on gameplay-interval interstitials: while it answers true (its level has
    // ended) the ad break asks for none.
    void SetGameplayIntervalHold(std::function<bool()> held) {
        gameplayIntervalHold_ = std::move(held);
    }
    bool GameplayIntervalHeld() const override {
        return gameplayIntervalHold_ && gameplayIntervalHold_();
    }

    void ShowAd(AdType adType, PlacementNames placementName) override;
    void RequestAd(AdType adType, PlacementNames placement);
    bool IsAdAvailable(AdType adType) override;
    void HideAd(AdType adType);
    void DestroyAd(AdType adType);
    void ToggleAdLoader(bool isActive);
    bool FullScreenAdOnScreen() const { return serving_.AnyOnScreen(); }
    // Waits 2 s of real time, then hides the loader without touching the time scale.
    engine::Routine DisableAdLoader();
    void PauseBackgroundAds();
    void ResumeBackgroundAds();
    void StartAdBreak();
    void PauseAdBreak();
    void ResumeAdBreak();
    void StopAdBreak();
    void ShowSpotlightAd();
    void HideSpotlightAd();

  private:
    friend struct TidewellProbe;

    // The start-up's privacy step: the run's one facade, started with the result handler.
    void StartPrivacyConsent(std::function<void(bool, std::string)> onComplete);
    // The analytics routine's body: adds and starts the adapter, or only keeps one present.
    void AddGameAnalytics();

    // Shared only so that this header can leave the type incomplete.
    std::shared_ptr<TW_PrivacyConsent> _privacyConsent;
    engine::Handle<TW_GameAnalytics> _gameAnalytics;

    // Start-up steps.
    void OnConsentResult(bool success, std::string message);
    void InitializePlugin();
    void InitializeAppTracking();
    void InitializeSDKs();
    engine::Routine InitializeAnalytics();
    engine::Routine WaitEndOfFrame();
    void RegisterAdNetworks();
    engine::Routine InitializeAdMob();
    void OnAdMobStarted(IAdNetwork* adapter, bool success, std::string message,
                        ZelvikGames::Tidewell::AdResultCode code);
    void OnAppOpenLoadSuccess(PlacementNames placement, ZelvikGames::Tidewell::AdMessage message);
    void OnAppOpenClosedEvent(PlacementNames placement, ZelvikGames::Tidewell::AdMessage message);
    void OnAppOpenLoadFailed(PlacementNames placement, ZelvikGames::Tidewell::AdMessage message);
    void EndStartupAppOpenStep(bool closed, std::string_view message);
    void RemoveStartupAppOpenHandlers();
    engine::Routine InitializeAdNetworks();
    void OnPassStarted(IAdNetwork* adapter, bool success, std::string message,
                       ZelvikGames::Tidewell::AdResultCode code);
    void ScheduleRetryPass();
    engine::Routine InitializeFailedAdNetworks();
    void OnRetryStarted(IAdNetwork* adapter, bool success, std::string message,
                        ZelvikGames::Tidewell::AdResultCode code);
    void RequestAdsOnInitialize(IAdNetwork* adapter);
    void OnSceneChanged(engine::Scene previous, engine::Scene next);
    void RemoveSubscriptions();
    void OnAppStateChanged(sdk::adnetwork::AppState state);
    // Keeps the full-screen hold of game time while an ad of a full-screen format is on screen.
    void TrackFullScreen(AdType adType, ZelvikGames::Tidewell::AdEventType eventType);
    void ApplyFullScreenHold();

    // Serving.
    engine::Routine ShowAdDelayed(AdType adType, PlacementNames placementName, float delay);
    bool CanServeAd(AdType adType, PlacementNames placementName);
    AdState GetAdState(AdType adType);
    engine::Routine RequestAdFromNetwork(AdType adType,
                                         ZelvikGames::Tidewell::NetworkHandle network, float delay);
    engine::Routine ResumeAdsRoutine();
    void OnShowInteraction(AdType adType, PlacementNames placement, IAdNetwork* network,
                           uint32_t showId, ZelvikGames::Tidewell::AdEventType eventType,
                           std::string_view message, ZelvikGames::Tidewell::AdResultCode code);
    // A full-screen show refused while another is on screen or, with `gap`, within the settings'
    // gap after the last one ended: its Warning and its AdFailedToShow, nothing else.
    bool RefuseFullScreenShow(AdType adType, PlacementNames placement, bool gap);
    void RestoreBannerAfterAppOpen();
    // Hides the loader with its log line; the time scale goes back to 1 only when it was
    // showing.
    void HideAdLoaderIfShowing();

    // The adapters to start, started, failed and without ids.
    ZelvikGames::Tidewell::AdapterRegistry registry_;
    engine::Handle<ZelvikGames::Tidewell::TW_AdMob> _adMob;
    engine::Handle<ZelvikGames::Tidewell::TW_LevelPlay> _levelPlay;
    engine::Handle<ZelvikGames::Tidewell::TW_ZelvikAds> _ZelvikAds;
    bool isInitiated = false;
    bool isInitialized = false;
    engine::Handle<engine::GameObject> adLoader;
    bool pauseBackgroundAds = false;
    engine::Handle<TW_AdBreak> _adBreak;
    float adBreakIntervalIncrement = 0;
    std::function<bool()> gameplayIntervalHold_;
    // The full-screen show under way, the formats on screen (while any is, game time is held)
    // and the gap after the last one.
    ZelvikGames::Tidewell::ServingState serving_;

    // Arguments of the first Initialize, used by the plugin step once consent succeeds.
    std::optional<ProjectConfig> projectConfig_;
    std::optional<std::vector<AdConfig>> adConfig_;
    std::optional<std::vector<CampaignData>> campaignData_;
    // Where the start-up stands.
    struct StartupSequence {
        // The run's first app-open was shown, or given up by a scene change.
        bool appOpenShownAtfirstStart = false;
        // The start-up app-open step: running (from its request to its first outcome) and
        // showing.
        bool appOpenRunning = false;
        bool appOpenShowing = false;
        // The pass over the remaining adapters began; a retry pass waits its 30 s.
        bool remainingPassStarted = false;
        bool retryPassWaiting = false;
        int32_t totalNetworks = 1;
    };
    StartupSequence startup_;
    bool subscribed_ = false;
    // Banner-restore subscriptions of the app-open that hid the banner; cleared when it acts.
    engine::Subscription bannerRestoreClosed_;
    engine::Subscription bannerRestoreFailed_;

    static inline engine::Handle<Tidewell> instance;
    static inline bool applicationIsQuitting = false;
};
