#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/io/json_record.h"
#include "shared/shared_base_classes.h"
#include "tidewell/base/tw_base_classes.h"

// The mediation kit's settings asset, loaded on first use from "ZelvikGames/Tidewell/TWSettings"
// and reached through static accessors. The backend record overrides it in memory for the run;
// nothing is written back.
class TWSettings {
  public:
    using Brands = ZelvikGames::Shared::Brands;
    using Platforms = ZelvikGames::Shared::Platforms;
    using RemoteNetworks = ZelvikGames::Shared::RemoteNetworks;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;
    using Project = ZelvikGames::Shared::Project;
    using AdPlacement = ZelvikGames::Shared::AdPlacement;
    using LevelPlayIDs = ZelvikGames::Tidewell::LevelPlayIDs;
    using AdMobIDs = ZelvikGames::Tidewell::AdMobIDs;
    using GameAnalyticsIDs = ZelvikGames::Tidewell::GameAnalyticsIDs;
    using BannerSizes = ZelvikGames::Tidewell::BannerSizes;
    using BannerPositions = ZelvikGames::Tidewell::BannerPositions;
    using MRECPositions = ZelvikGames::Tidewell::MRECPositions;

    static constexpr std::string_view TW_Version = "10.4";
    static constexpr std::string_view TWSettingsAssetName = "TWSettings";
    static constexpr std::string_view AssetPath = "ZelvikGames/Tidewell/TWSettings";

    // Editor tooling only; the run-time system holds no instance.
    struct SdkDefine {
        std::string DirectoryPath;
        std::string DefineSymbol;
        SdkDefine(std::string directoryPath, std::string defineSymbol)
            : DirectoryPath(std::move(directoryPath)), DefineSymbol(std::move(defineSymbol)) {}
    };

    TWSettings();

    // The loaded asset, or null when the packaged asset is missing or damaged (its error is
    // logged once; the load is tried again only when the file changes). The setter replaces it
    // (null: load again on next access) and starts the in-memory stand-in over.
    static TWSettings* Instance();
    static void SetInstance(std::unique_ptr<TWSettings> settings);

    // Static accessors. Without an asset they work on an in-memory object that starts with the
    // new-object values.
    static Brands Brand();
    static void SetBrand(Brands value);
    static Platforms Platform();
    static void SetPlatform(Platforms value);
    static bool TestMode();
    static void SetTestMode(bool value);
    static bool Logs();
    static void SetLogs(bool value);
    static bool TestSuite();
    static void SetTestSuite(bool value);
    static bool Validation();
    static void SetValidation(bool value);
    static const std::optional<std::string>& UserSignature();
    static void SetUserSignature(std::optional<std::string> value);
    // The consent platform's 15-character publisher code; passed only to the consent start and
    // never logged.
    static const std::optional<std::string>& ConsentPublisherCode();
    static void SetConsentPublisherCode(std::optional<std::string> value);
    static BannerPositions BannerPosition();
    static void SetBannerPosition(BannerPositions value);
    static MRECPositions MRECPosition();
    static void SetMRECPosition(MRECPositions value);

    static bool GetAppOpen();
    static bool GetBanner();
    static bool GetMediumRectangle();
    static bool GetInterstitial();
    static bool GetRewardedVideo();
    static bool GetRewardedInterstitial();
    static bool GetNativeOverlay();
    static bool GetAutoRequestAds();
    static bool IsChildDirected();
    static void SetChildDirected(bool value);
    static float GetAdDelay();
    // Seconds after a full-screen ad closed during which no other full-screen ad is shown but a
    // rewarded video the player asked for.
    static float GetFullScreenAdGap();

    // The game kit's advertisements switch; this asset has none of its own. The game kit, which
    // sits above this kit, hands in its reader; unset, advertisements are off (the game kit's
    // new-object value).
    static bool IsAdvertisementsEnabled();
    static inline bool (*AdvertisementsEnabledSource)() = nullptr;
    // The game kit's pause and default time scales, read the same way; unset, 0.01 and 1.
    static float GetPauseTimeScale();
    static float GetDefaultTimeScale();
    static inline float (*PauseTimeScaleSource)() = nullptr;
    static inline float (*DefaultTimeScaleSource)() = nullptr;

    // The stored id set of the configured store; nothing for UDP or any other value.
    static std::optional<LevelPlayIDs> GetLevelPlayIDs();
    static std::optional<AdMobIDs> GetAdMobIds();
    // The services' published test ids, a new record on every call; nothing for an unknown store.
    static std::optional<LevelPlayIDs> GetLevelPlayTestIds();
    static std::optional<AdMobIDs> GetAdMobTestIds();

    // Keeps the given record itself (no copy); null is refused with a warning.
    static void SetProjectData(std::shared_ptr<Project> project);
    // First placement whose name matches the member name regardless of case.
    static std::optional<AdPlacement> GetPlacementDataByName(PlacementNames placement);
    static void SetMediationDataConfig();
    void GetMediationKeys() {}

    // Instance properties.
    float AdCooldownTime() const { return adCooldownTime; }
    void SetAdCooldownTime(float value) { adCooldownTime = value; }
    float FullScreenAdGap() const { return fullScreenAdGap; }
    void SetFullScreenAdGap(float value) { fullScreenAdGap = value; }
    BannerSizes BannerSize() const { return bannerSize; }
    void SetBannerSize(BannerSizes value) { bannerSize = value; }
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Google() const {
        return levelPlayIDs_Google;
    }
    void SetLevelPlayAdUnits_Google(std::optional<LevelPlayIDs> v) {
        levelPlayIDs_Google = std::move(v);
    }
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Amazon() const {
        return levelPlayIDs_Amazon;
    }
    void SetLevelPlayAdUnits_Amazon(std::optional<LevelPlayIDs> v) {
        levelPlayIDs_Amazon = std::move(v);
    }
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Apple() const { return levelPlayIDs_Apple; }
    void SetLevelPlayAdUnits_Apple(std::optional<LevelPlayIDs> v) {
        levelPlayIDs_Apple = std::move(v);
    }
    const std::optional<AdMobIDs>& AdmobIDs_Google() const { return admobIDs_Google; }
    void SetAdmobIDs_Google(std::optional<AdMobIDs> v) { admobIDs_Google = std::move(v); }
    const std::optional<AdMobIDs>& AdmobIDs_Amazon() const { return admobIDs_Amazon; }
    void SetAdmobIDs_Amazon(std::optional<AdMobIDs> v) { admobIDs_Amazon = std::move(v); }
    const std::optional<AdMobIDs>& AdmobIDs_Apple() const { return admobIDs_Apple; }
    void SetAdmobIDs_Apple(std::optional<AdMobIDs> v) { admobIDs_Apple = std::move(v); }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Google() const {
        return gameAnalyticsIDs_Google;
    }
    void SetGameAnalyticsIDs_Google(std::optional<GameAnalyticsIDs> v) {
        gameAnalyticsIDs_Google = std::move(v);
    }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Amazon() const {
        return gameAnalyticsIDs_Amazon;
    }
    void SetGameAnalyticsIDs_Amazon(std::optional<GameAnalyticsIDs> v) {
        gameAnalyticsIDs_Amazon = std::move(v);
    }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Apple() const {
        return gameAnalyticsIDs_Apple;
    }
    void SetGameAnalyticsIDs_Apple(std::optional<GameAnalyticsIDs> v) {
        gameAnalyticsIDs_Apple = std::move(v);
    }
    bool RemoteConfig() const { return remoteConfig; }
    void SetRemoteConfig(bool value) { remoteConfig = value; }
    RemoteNetworks RemoteNetwork() const { return remoteNetwork; }
    void SetRemoteNetwork(RemoteNetworks value) { remoteNetwork = value; }

    // Every field but the project record, which the asset reader takes on its own.
    SKY_JSON_FIELDS(TWSettings, adDelay, enablePlugin, userSignature, bundleIdentifier, brand,
                    platform, adCooldownTime, fullScreenAdGap, levelPlayIDs_Google,
                    levelPlayIDs_Amazon, levelPlayIDs_Apple, admobIDs_Google, admobIDs_Amazon,
                    admobIDs_Apple, gameAnalyticsIDs_Google, gameAnalyticsIDs_Amazon,
                    gameAnalyticsIDs_Apple, remoteConfig, remoteNetwork, AppOpen, Banner,
                    MediumRectangle, Interstitial, RewardedVideo, RewardedInterstitial,
                    NativeOverlay, AutoRequestAds, bannerSize, bannerPosition, mrecPosition,
                    childDirected, logs, validation, testMode, testSuite, consentPublisherCode)

  private:
    // The helper merges the backend's record into these fields and SetMediationDataConfig hands
    // over to it: the two are one unit and call each other on purpose.
    friend class TWSettingsHelper;
    friend struct engine::AssetReader<TWSettings>;

    // The asset, or the in-memory stand-in while there is none.
    static TWSettings& Current();

    float adDelay = 0.5f;
    bool enablePlugin = false;
    std::optional<std::string> userSignature;
    std::optional<std::string> bundleIdentifier;
    Brands brand = static_cast<Brands>(0);
    Platforms platform = Platforms::Google;
    float adCooldownTime = 60.0f;
    float fullScreenAdGap = 30.0f;
    std::shared_ptr<Project> projectData;
    std::optional<LevelPlayIDs> levelPlayIDs_Google;
    std::optional<LevelPlayIDs> levelPlayIDs_Amazon;
    std::optional<LevelPlayIDs> levelPlayIDs_Apple;
    std::optional<AdMobIDs> admobIDs_Google;
    std::optional<AdMobIDs> admobIDs_Amazon;
    std::optional<AdMobIDs> admobIDs_Apple;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Google;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Amazon;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Apple;
    bool remoteConfig = false;
    RemoteNetworks remoteNetwork = RemoteNetworks::VIRELLE;
    bool AppOpen = true;
    bool Banner = true;
    bool MediumRectangle = true;
    bool Interstitial = true;
    bool RewardedVideo = true;
    bool RewardedInterstitial = false;
    bool NativeOverlay = false;
    bool AutoRequestAds = true;
    BannerSizes bannerSize = BannerSizes::SMART;
    BannerPositions bannerPosition = BannerPositions::TOP;
    MRECPositions mrecPosition = MRECPositions::BOTTOMLEFT;
    bool childDirected = false;
    bool logs = false;
    bool validation = false;
    bool testMode = false;
    bool testSuite = false;
    std::optional<std::string> consentPublisherCode;
};

// The asset's fields with the exact-case reader; "projectData", when present, becomes the record
// of the run.
template <>
struct engine::AssetReader<TWSettings> {
    static bool Read(const nlohmann::json& j, TWSettings& out, std::string& error);
};
