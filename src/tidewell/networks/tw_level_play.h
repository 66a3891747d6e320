#pragma once
// The adapter over the ad-mediation client library: banners, medium rectangles, the primary and
// secondary interstitial units and rewarded videos. It answers every call through the callback
// handed to it (the manager raises the hub events) and keeps the primary interstitial's cooldown.
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "sdk/mediation_client.h"
#include "tidewell/base/i_ad_network.h"

namespace ZelvikGames::Tidewell {

class TW_LevelPlay : public engine::Component, public IAdNetwork {
  public:
    // The metadata key of the engine maker's own network; the mediation service defines it.
    static constexpr const char* kEngineAdsCoppaKey = "EngineAds_COPPA";

    ~TW_LevelPlay() override;

    Networks Network() const override { return Network_; }
    void SetNetwork(Networks network) override { Network_ = network; }
    std::span<const AdType> SupportedAdTypes() const override { return SupportedAdTypes_; }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(InitializeCallback onComplete) override;
    void RequestAd(AdType adType, AdLoadCallback callbacks) override;
    bool IsAdAvailable(AdType adType) override;
    void ShowAd(AdType adType, PlacementNames placement, AdInteractionCallback callbacks) override;
    AdState GetAdState(AdType adType) override;
    void SetAdState(AdType adType, AdState state) override;
    void HideAd(AdType adType, AdInteractionCallback callbacks) override;
    void DestroyAd(AdType adType, AdInteractionCallback callbacks) override;

    bool IsInterstitialPrimaryOnCooldown();

    // What the manager reads to decide whether the primary unit is ready.
    const sdk::mediation::InterstitialAd* InterstitialAdPrimary() const {
        return interstitialAdPrimary.get();
    }
    AdState InterstitialStatePrimary() const { return interstitialStatePrimary; }

    void OnDestroy() override;

  private:
    using Clock = std::chrono::system_clock;

    void SetMetaData();
    void ImpressionDataReadyEvent(const sdk::mediation::ImpressionData* impressionData);
    void OnBannerAdShown(const sdk::mediation::AdInfo& info);
    void OnMRECAdShown(const sdk::mediation::AdInfo& info);
    // The type's unit id, or none when the ids or the unit are not set.
    std::optional<std::string> GetAdUnitId(AdType adType) const;
    sdk::mediation::BannerPosition GetBannerPosition() const;
    sdk::mediation::BannerPosition GetMRECPosition() const;
    void StartInterstitialPrimaryCooldown();

    AdState* StateOf(AdType adType);
    std::string_view NetworkName() const;
    static float CooldownLimit();
    // Destroys a dropped object through the library and frees it on a later frame.
    template <class Ad>
    void Retire(std::unique_ptr<Ad>& ad);
    void ShowFullScreen(AdType adType, PlacementNames placement,
                        const AdInteractionCallback& callbacks);

    Networks Network_ = Networks::ADMOB;
    bool _isInitialized = false;
    static constexpr std::array<AdType, 5> SupportedAdTypes_ = {
        AdType::Banner, AdType::MediumRectangle, AdType::Interstitial,
        AdType::InterstitialSecondary, AdType::RewardedVideo};
    std::unique_ptr<sdk::mediation::BannerView> bannerAd;
    AdState bannerState = AdState::NotLoaded;
    std::unique_ptr<sdk::mediation::BannerView> mrecAd;
    AdState mrecState = AdState::NotLoaded;
    std::unique_ptr<sdk::mediation::InterstitialAd> interstitialAdPrimary;
    AdState interstitialStatePrimary = AdState::NotLoaded;
    std::unique_ptr<sdk::mediation::InterstitialAd> interstitialAdSecondary;
    AdState interstitialStateSecondary = AdState::NotLoaded;
    Clock::time_point _interstitialPrimaryLastUsed{};  // the zero date-time: never closed
    bool _interstitialPrimaryOnCooldown = false;
    std::unique_ptr<sdk::mediation::RewardedAd> rewardedAd;
    AdState rewardedState = AdState::NotLoaded;
    std::optional<LevelPlayIDs> levelPlayIDs;
    std::string msg;

    engine::Subscription impressionSubscription_;
    std::vector<std::unique_ptr<sdk::mediation::AdObject>> retired_;
};

}  // namespace ZelvikGames::Tidewell
