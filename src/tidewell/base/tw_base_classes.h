#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/json_record.h"
#include "shared/shared_enums.h"

namespace ZelvikGames::Tidewell {

using ZelvikGames::Shared::Networks;
using ZelvikGames::Shared::PlacementNames;

enum class AdType : int32_t {
    Banner = 0,
    Interstitial = 1,
    InterstitialSecondary = 2,
    RewardedVideo = 3,
    AppOpen = 4,
    MediumRectangle = 5,
    NativeOverlay = 6,
    RewardedInterstitial = 7,
    Spotlight = 8,
};

enum class AdState : int32_t {
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
    Showing = 4,
    Shown = 5,
    Hidden = 6,
    Destroyed = 7,
    Unsupported = 8,
};

enum class AdEventType : int32_t {
    AdLoaded = 0,
    AdFailedToLoad = 1,
    AdShown = 2,
    AdFailedToShow = 3,
    AdClicked = 4,
    AdClosed = 5,
    AdRewarded = 6,
    AdPaid = 7,
    AdHidden = 8,
    AdDestroyed = 9,
};

// 0 (no member) means "not set" in the three layout enumerations.
enum class BannerSizes : int32_t { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };
enum class BannerPositions : int32_t { TOP = 1, BOTTOM = 2 };
enum class MRECPositions : int32_t {
    TOP = 1,
    BOTTOM = 2,
    TOPLEFT = 3,
    TOPRIGHT = 4,
    BOTTOMLEFT = 5,
    BOTTOMRIGHT = 6,
    CENTER = 7,
};

// Member name of a value; empty for a value outside the enumeration.
std::string_view ToString(AdType value);
std::string_view ToString(AdState value);
std::string_view ToString(AdEventType value);
std::string_view ToString(BannerSizes value);
std::string_view ToString(BannerPositions value);
std::string_view ToString(MRECPositions value);

// Whether a raw number names a member (0, "not set", is not a member).
bool IsMember(BannerSizes value);
bool IsMember(BannerPositions value);
bool IsMember(MRECPositions value);

// Why a load or show went the way it did. Adapters report it beside their message, which is empty
// while logs are off, so the manager decides by this code and never by message text.
enum class AdResultCode : int32_t {
    None = 0,        // success
    AlreadyLoaded,   // a load was asked for while an ad is ready
    AlreadyLoading,  // a load was asked for while one is under way
    AlreadyShowing,  // a show was asked for while the ad is on screen
    NotReady,        // a show was asked for with nothing loaded
    NoFill,          // the network had no ad
    NetworkError,    // the service could not be reached or answered with an error
    NoIds,           // no ad unit or app key for this format and store
    Unsupported,     // the adapter does not serve this format
    NotInitialized,  // the adapter's service has not started
    Internal,        // anything else
    TooSoon,         // a full-screen show was asked for within the kit's gap after the last one
};

std::string_view ToString(AdResultCode value);

// The show refusals that presented nothing: they end no show and start no new load.
constexpr bool IsShowRefusal(AdResultCode code) {
    return code == AdResultCode::AlreadyShowing || code == AdResultCode::NotReady ||
           code == AdResultCode::TooSoon;
}

// The load and show refusals that a retry would only repeat.
constexpr bool IsAlreadyRefusal(AdResultCode code) {
    return code == AdResultCode::AlreadyLoaded || code == AdResultCode::AlreadyLoading ||
           code == AdResultCode::AlreadyShowing;
}

// Message text of a hub event: absent is distinct from empty. Valid for the duration of the call;
// a handler that keeps it copies it.
using AdMessage = std::optional<std::string_view>;

// One report of a RequestAd call. An empty function is an absent callback.
using AdLoadCallback =
    std::function<void(bool success, std::string_view message, AdResultCode code)>;
// One report per event of a shown, hidden or destroyed ad.
using AdInteractionCallback = std::function<void(AdEventType eventType, PlacementNames placement,
                                                 std::string_view message, AdResultCode code)>;
// Completion of IAdNetwork::Initialize; like the load and show reports it carries the reason
// code, since the message is empty while logs are off.
using InitializeCallback =
    std::function<void(bool success, std::string_view message, AdResultCode code)>;

struct LevelPlayAdUnits {
    std::optional<std::string> BannerId;
    std::optional<std::string> MrecId;
    std::optional<std::string> InterstitialId;
    std::optional<std::string> RewardedId;
    SKY_JSON_FIELDS(LevelPlayAdUnits, BannerId, MrecId, InterstitialId, RewardedId)
};

struct LevelPlayIDs {
    std::optional<std::string> AppKey;
    std::optional<LevelPlayAdUnits> AdUnits_Primary;
    std::optional<LevelPlayAdUnits> AdUnits_Secondary;

    LevelPlayIDs() = default;
    explicit LevelPlayIDs(std::string appId) : AppKey(std::move(appId)) {}
    SKY_JSON_FIELDS(LevelPlayIDs, AppKey, AdUnits_Primary, AdUnits_Secondary)
};

struct AdMobAdUnits {
    std::optional<std::string> BannerId;
    std::optional<std::string> InterstitialId;
    std::optional<std::string> RewardedId;
    std::optional<std::string> MrecId;
    std::optional<std::string> AppOpenId;
    std::optional<std::string> RewardedInterstitialId;
    std::optional<std::string> NativeOverlayId;
    SKY_JSON_FIELDS(AdMobAdUnits, BannerId, InterstitialId, RewardedId, MrecId, AppOpenId,
                    RewardedInterstitialId, NativeOverlayId)
};

struct AdMobIDs {
    std::optional<std::string> AppId;
    std::optional<AdMobAdUnits> AdUnits;

    AdMobIDs() = default;
    explicit AdMobIDs(std::string appId) : AppId(std::move(appId)) {}
    SKY_JSON_FIELDS(AdMobIDs, AppId, AdUnits)
};

struct GameAnalyticsIDs {
    std::optional<std::string> GameKey;
    std::optional<std::string> SecretKey;

    GameAnalyticsIDs() = default;
    GameAnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}
    SKY_JSON_FIELDS(GameAnalyticsIDs, GameKey, SecretKey)
};

}  // namespace ZelvikGames::Tidewell
