#include "tidewell/base/tw_base_classes.h"

#include <array>

namespace ZelvikGames::Tidewell {

namespace {
template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int32_t value,
                        int32_t first = 0) {
    const int64_t i = static_cast<int64_t>(value) - first;
    return i >= 0 && i < static_cast<int64_t>(N) ? names[static_cast<size_t>(i)]
                                                 : std::string_view();
}

constexpr std::array<std::string_view, 9> kAdTypes{
    "Banner",          "Interstitial",  "InterstitialSecondary", "RewardedVideo", "AppOpen",
    "MediumRectangle", "NativeOverlay", "RewardedInterstitial",  "Spotlight"};
constexpr std::array<std::string_view, 9> kAdStates{"NotLoaded", "Loading",   "Loaded",
                                                    "Failed",    "Showing",   "Shown",
                                                    "Hidden",    "Destroyed", "Unsupported"};
constexpr std::array<std::string_view, 10> kAdEvents{
    "AdLoaded", "AdFailedToLoad", "AdShown", "AdFailedToShow", "AdClicked",
    "AdClosed", "AdRewarded",     "AdPaid",  "AdHidden",       "AdDestroyed"};
constexpr std::array<std::string_view, 4> kBannerSizes{"LARGE", "RECTANGLE", "BANNER", "SMART"};
constexpr std::array<std::string_view, 2> kBannerPositions{"TOP", "BOTTOM"};
constexpr std::array<std::string_view, 7> kMrecPositions{
    "TOP", "BOTTOM", "TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER"};
constexpr std::array<std::string_view, 12> kResultCodes{
    "None",         "AlreadyLoaded", "AlreadyLoading", "AlreadyShowing", "NotReady", "NoFill",
    "NetworkError", "NoIds",         "Unsupported",    "NotInitialized", "Internal", "TooSoon"};
}  // namespace

std::string_view ToString(AdType value) {
    return Lookup(kAdTypes, static_cast<int32_t>(value));
}
std::string_view ToString(AdState value) {
    return Lookup(kAdStates, static_cast<int32_t>(value));
}
std::string_view ToString(AdEventType value) {
    return Lookup(kAdEvents, static_cast<int32_t>(value));
}
std::string_view ToString(BannerSizes value) {
    return Lookup(kBannerSizes, static_cast<int32_t>(value), 1);
}
std::string_view ToString(BannerPositions value) {
    return Lookup(kBannerPositions, static_cast<int32_t>(value), 1);
}
std::string_view ToString(MRECPositions value) {
    return Lookup(kMrecPositions, static_cast<int32_t>(value), 1);
}
std::string_view ToString(AdResultCode value) {
    return Lookup(kResultCodes, static_cast<int32_t>(value));
}

bool IsMember(BannerSizes value) {
    return !ToString(value).empty();
}
bool IsMember(BannerPositions value) {
    return !ToString(value).empty();
}
bool IsMember(MRECPositions value) {
    return !ToString(value).empty();
}

}  // namespace ZelvikGames::Tidewell
