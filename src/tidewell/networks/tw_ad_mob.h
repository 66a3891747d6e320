#pragma once
// The adapter over the ad-network client library: app-open ads, rewarded interstitials and
// native overlays. It answers every call through the callback handed to it (the manager raises
// the hub events) and, since the manager hands every hide and destroy to every adapter, answers
// those for all types.
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "sdk/ad_network_client.h"
#include "tidewell/base/i_ad_network.h"

namespace ZelvikGames::Tidewell {

class TW_AdMob : public engine::Component, public IAdNetwork {
  public:
    using Clock = std::chrono::system_clock;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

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

    // The overlay's size for a screen of width × height pixels at `dpi`: 160 / dpi density-
    // independent units a pixel, the full width and half the height. A dpi that is not a positive
    // finite number counts as factor 1, with a warning.
    static sdk::adnetwork::AdSize NativeOverlaySize(int width, int height, float dpi);
    // The written form of the app-open expiry in its load message: local ISO 8601 with offset.
    static std::string FormatExpiry(Clock::time_point time);
    // The paid value as it is logged.
    static std::string PaidValueJson(const sdk::adnetwork::AdValue& value);

  private:
    sdk::adnetwork::AdRequest& GetAdRequest();
    void ImpressionDataReadyEvent(const sdk::adnetwork::AdValue* value,
                                  const sdk::adnetwork::ResponseInfo* responseInfo,
                                  std::string_view adTypeName, const std::string& adUnit);
    sdk::adnetwork::AdPosition GetBannerPosition() const;
    sdk::adnetwork::AdPosition GetMRECPosition() const;

    AdState* StateOf(AdType adType);
    std::optional<std::string> AdUnitOf(AdType adType) const;
    std::string_view NetworkName() const;
    // Destroys a dropped ad through the library and frees it on a later frame.
    template <class Ad>
    void Retire(std::unique_ptr<Ad>& ad);
    template <class Ad>
    void Store(std::unique_ptr<Ad>& slot, std::unique_ptr<Ad> ad);

    Networks Network_ = Networks::ADMOB;
    bool _isInitialized = false;
    static constexpr std::array<AdType, 3> SupportedAdTypes_ = {
        AdType::AppOpen, AdType::NativeOverlay, AdType::RewardedInterstitial};
    std::unique_ptr<sdk::adnetwork::AppOpenAd> appOpenAd;
    AdState appOpenAdState = AdState::NotLoaded;
    Clock::time_point appOpenExpireTime = Clock::time_point::min();
    AdState bannerState = AdState::NotLoaded;
    AdState mrecState = AdState::NotLoaded;
    AdState interstitialState = AdState::NotLoaded;
    AdState rewardedState = AdState::NotLoaded;
    std::unique_ptr<sdk::adnetwork::RewardedInterstitialAd> rewardedInterstitialAd;
    AdState rewardedInterstitialState = AdState::NotLoaded;
    std::unique_ptr<sdk::adnetwork::NativeOverlayAd> nativeAd;
    AdState nativeAdState = AdState::NotLoaded;
    sdk::adnetwork::NativeAdOptions nativeOptions{
        sdk::adnetwork::MediaAspectRatio::Any, sdk::adnetwork::AdChoicesPlacement::TopRightCorner};
    sdk::adnetwork::NativeTemplateStyle nativeStyle{"medium"};
    std::optional<AdMobIDs> adMobIDs;
    std::string msg;
    std::optional<sdk::adnetwork::AdRequest> _cachedAdRequest;

    std::vector<std::unique_ptr<sdk::adnetwork::AdBase>> retired_;
};

}  // namespace ZelvikGames::Tidewell
