/*
 * Copies backend ad configuration into the settings object that TWSettings::Current() returns.
 * Each list entry is matched to a store by name, its ids are written to that store's slots, and
 * the entry for the configured store also sets cooldown, layout and, when enabled, remote data.
 * The configured store must therefore be settled before the list is applied. Analytics keys go to
 * the analytics SDK's settings as well, so those calls change state outside this kit.
 */
#include "tidewell/core/settings/tw_settings_helper.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/analytics_settings.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/core/settings/tw_settings.h"

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::RemoteNetworks;

namespace {

// Trimmed of white space at both ends; absent becomes empty.
std::string Trimmed(const std::optional<std::string>& text) {
    // Text made only of blanks also comes back empty. For " ab \n", first is 1 and last is 2, so
    // two characters are taken from position 1, giving "ab".
    if (!text) return {};
    constexpr std::string_view kBlank = " \t\n\r\f\v";
    const std::string& s = *text;
    const size_t first = s.find_first_not_of(kBlank);
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(kBlank);
    return s.substr(first, last - first + 1);
}

// The match is case-sensitive and untrimmed, unlike the ids: "google" or "Google " yields nothing,
// and SetMediationData skips that entry without a log line.
std::optional<Platforms> StoreOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (*text == "Google") return Platforms::Google;
    if (*text == "Apple") return Platforms::Apple;
    if (*text == "Amazon") return Platforms::Amazon;
    return std::nullopt;
}

// A backend layout number is stored only when it names a member (or is 0, "not set");
// otherwise the asset's value stays.
template <class Enum>
void StoreLayout(Enum& target, int32_t backend, int32_t offset, bool zeroAllowed,
                 std::string_view what) {
    // Members are small: anything past 100 is out of range before any arithmetic.
    if (backend >= 0 && backend <= 100) {
        // With offset 1, backend 0 becomes member value 1. A backend -1 would land on 0 after the
        // shift, but the range test has already turned it away.
        const auto value = static_cast<Enum>(backend + offset);
        if (IsMember(value) || (zeroAllowed && backend == 0)) {
            target = value;
            return;
        }
    }
    // The target has not been touched on this path, so the number logged last is the value that
    // stays in force.
    LogWarning("Backend " + std::string(what) + " " + std::to_string(backend) +
               " is out of range; keeping " + std::to_string(static_cast<int32_t>(target)) + ".");
}

}  // namespace

void TWSettingsHelper::OverrideProjectData(const std::optional<ProjectConfig>& config) {
    if (!config) return;
    // Both switches are overwritten whenever a config is present, so a false from the backend also
    // turns off a true from the asset.
    TWSettings::SetTestMode(config->IsTestAdsEnabled);
    TWSettings::SetLogs(config->IsLogsEnabled);
}

void TWSettingsHelper::SetMediationData(const std::optional<std::vector<AdConfig>>& adConfigs) {
    const std::vector<AdConfig>& list = adConfigs ? *adConfigs : _adconfigs;
    for (const AdConfig& entry : list) {
        const std::optional<Platforms> store = StoreOf(entry.Platform);
        if (!store) continue;
        // The pointers refer into the list being walked and are valid only for this call. When two
        // complete entries name the same store, the later one replaces the earlier one's ids.
        ApplyPlatformConfig(&entry, entry.AdIds ? &*entry.AdIds : nullptr, *store);
    }
}

void TWSettingsHelper::ApplyPlatformConfig(const AdConfig* config, const AdIds* adIds,
                                           Platforms platform) {
    if (!config || !adIds) {
        LogWarning("Config or AdIds is null \u2014 skipping platform config");
        return;
    }
    // This test comes before the id setters, so an entry without ConfigData changes nothing, even
    // when its ids are filled in.
    if (!config->ConfigData) {
        LogInfo("Config Data does not exist for platform (" +
                ZelvikGames::Shared::ToString(platform) + ")");
        return;
    }
    SetLevelPlayIds(platform, *adIds);
    SetAdMobIds(platform, *adIds);
    SetGameAnalyticsIds(platform, *adIds);

    // Ids are kept for every store, but cooldown, layout and remote data exist once for the whole
    // settings object. Without this return, the last entry in the list would decide them for all
    // stores.
    if (platform != TWSettings::Platform()) return;
    TWSettings& s = TWSettings::Current();
    const auto& data = *config->ConfigData;
    s.adCooldownTime = data.AdTimer;
    StoreLayout(s.bannerSize, data.BannerSize, 0, true, "banner size");
    StoreLayout(s.bannerPosition, data.BannerPosition, 0, true, "banner position");
    // The backend counts medium-rectangle positions from 0.
    StoreLayout(s.mrecPosition, data.MRECPosition, 1, false, "MREC position");

    // Remote data is passed on only when the setting is on, the selected network is VIRELLE and
    // the backend sent a text. The cooldown and layout stored above stay applied either way.
    if (!s.remoteConfig || s.remoteNetwork != RemoteNetworks::VIRELLE || !data.RemoteConfig) return;
    TW_RemoteConfig* remote = TW_RemoteConfig::Instance();
    if (!remote) {
        LogWarning("Remote config is on but no TW_RemoteConfig exists; remote data not applied.");
        return;
    }
    remote->SetData(RemoteData::FromBackendText(*data.RemoteConfig));
    LogInfo("Remote config data updated with: " + *data.RemoteConfig);
}

// Builds a complete record and replaces the store's slot as a whole. An id absent from the backend
// becomes an empty string and does not fall back to the asset's id.
void TWSettingsHelper::SetLevelPlayIds(Platforms platform, const AdIds& ids) {
    LevelPlayIDs result(Trimmed(ids.ISKey));
    LevelPlayAdUnits primary;
    primary.BannerId = Trimmed(ids.ISBannerIdPrimary);
    primary.MrecId = Trimmed(ids.ISMrecIdPrimary);
    primary.InterstitialId = Trimmed(ids.ISInterstitialIdPrimary);
    primary.RewardedId = Trimmed(ids.ISRewardedIdPrimary);
    LevelPlayAdUnits secondary;
    secondary.BannerId = Trimmed(ids.ISBannerIdSecondary);
    secondary.MrecId = Trimmed(ids.ISMrecIdSecondary);
    secondary.InterstitialId = Trimmed(ids.ISInterstitialIdSecondary);
    secondary.RewardedId = Trimmed(ids.ISRewardedIdSecondary);
    result.AdUnits_Primary = std::move(primary);
    result.AdUnits_Secondary = std::move(secondary);

    TWSettings& s = TWSettings::Current();
    switch (platform) {
        case Platforms::Google:
            s.levelPlayIDs_Google = std::move(result);
            break;
        case Platforms::Apple:
            s.levelPlayIDs_Apple = std::move(result);
            break;
        case Platforms::Amazon:
            s.levelPlayIDs_Amazon = std::move(result);
            break;
        // StoreOf yields only the three stores above; for any other value the record is dropped
        // and all slots keep their contents.
        default:
            break;
    }
}

// Replaces the store's whole slot in the same way as SetLevelPlayIds, but with a single set of
// units instead of a primary and a secondary one.
void TWSettingsHelper::SetAdMobIds(Platforms platform, const AdIds& ids) {
    AdMobIDs result(Trimmed(ids.AdmobAppId));
    AdMobAdUnits units;
    units.BannerId = Trimmed(ids.AdmobBannerId);
    units.InterstitialId = Trimmed(ids.AdmobInterstitialid);
    units.RewardedId = Trimmed(ids.AdmobRewardedid);
    units.MrecId = Trimmed(ids.AdmobMrecid);
    units.AppOpenId = Trimmed(ids.AdmobAppOpenid);
    units.NativeOverlayId = Trimmed(ids.AdmobNativeid);
    units.RewardedInterstitialId = Trimmed(ids.AdmobRewardedInterid);
    result.AdUnits = std::move(units);

    TWSettings& s = TWSettings::Current();
    switch (platform) {
        case Platforms::Google:
            s.admobIDs_Google = std::move(result);
            break;
        case Platforms::Apple:
            s.admobIDs_Apple = std::move(result);
            break;
        case Platforms::Amazon:
            s.admobIDs_Amazon = std::move(result);
            break;
        default:
            break;
    }
}

// Writes the key pair twice: into the SDK's platform list, addressed by position, and into the
// store's slot in the settings.
void TWSettingsHelper::SetGameAnalyticsIds(Platforms platform, const AdIds& ids) {
    using sdk::analytics::TargetPlatform;
    auto& sdkSettings = sdk::analytics::Settings::Get();
    // List positions 0, 1 and 2 must match Google, Apple and Amazon.
    if (sdkSettings.PlatformCount() <= 2) {
        while (sdkSettings.PlatformCount() > 0) sdkSettings.RemovePlatform(0);
        // Google and Amazon are both Android rows, so only the position tells them apart. A list
        // that already has three or more rows is left as it stands.
        sdkSettings.AddPlatform(TargetPlatform::Android);
        sdkSettings.AddPlatform(TargetPlatform::iPhone);
        sdkSettings.AddPlatform(TargetPlatform::Android);
    }
    sdkSettings.SetUseBuildNumberAsVersion(true);

    GameAnalyticsIDs result(Trimmed(ids.GAGameKey), Trimmed(ids.GASecretKey));
    // The enum's numeric value serves as the list position, so renumbering Platforms would send
    // keys to another store's row.
    const auto index = static_cast<size_t>(platform);
    // Both keys must be read here, before the switch below moves the record away.
    sdkSettings.UpdateGameKey(index, *result.GameKey);
    sdkSettings.UpdateSecretKey(index, *result.SecretKey);

    TWSettings& s = TWSettings::Current();
    switch (platform) {
        case Platforms::Google:
            s.gameAnalyticsIDs_Google = std::move(result);
            break;
        case Platforms::Apple:
            s.gameAnalyticsIDs_Apple = std::move(result);
            break;
        case Platforms::Amazon:
            s.gameAnalyticsIDs_Amazon = std::move(result);
            break;
        default:
            break;
    }
}
