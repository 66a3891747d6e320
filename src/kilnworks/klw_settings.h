#pragma once
// The game kit's settings asset "ZelvikGames/Kilnworks/KLWSettings": project identity per store,
// backend id and user signature, run switches, store pages, fade and time-scale settings, lock
// rules and ad placements. Loaded once on first use (exact-case keys, field by field), or made in
// memory with the defaults below when the asset cannot be read; nothing writes it back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/io/json_record.h"
#include "shared/shared_enums.h"

namespace ZelvikGames::Kilnworks::Settings {

using Shared::Brands;
using Shared::DeveloperAccounts;
using Shared::Orientation;
using Shared::PlacementNames;
using Shared::Platforms;
using Shared::ProjectCategory;

enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
enum class BuildLocations : int32_t { REMOTE = 0, LOCAL = 1 };
enum class BuildTypes : int32_t { AppBundle = 0, APK = 1 };
enum class CampaignType : int32_t {
    LocalCampaign = 0,
    BrandCampaign = 1,
    CategoryCampaign = 2,
    UniversalCampaign = 3,
};

// One store's project identity.
struct ProjectInfo {
    std::optional<std::string> ProjectName;
    Brands Brand = Brands::Emberline;
    DeveloperAccounts DeveloperAccount = DeveloperAccounts::Lumbrook;
    ProjectCategory Category = ProjectCategory::Action;
    std::optional<std::string> BundleIdentifier;
    std::optional<std::string> Version;
    int32_t BuildCode = 0;

    ProjectInfo() = default;
    ProjectInfo(std::string projectName, Brands brand, ProjectCategory category,
                std::string bundleIdentifier)
        : ProjectName(std::move(projectName)),
          Brand(brand),
          Category(category),
          BundleIdentifier(std::move(bundleIdentifier)) {}
    SKY_JSON_FIELDS(ProjectInfo, ProjectName, Brand, DeveloperAccount, Category, BundleIdentifier,
                    Version, BuildCode)
};

// One placement switch.
struct AdPlacements {
    bool Use = false;
    PlacementNames PlacementName = PlacementNames::Default;

    AdPlacements() = default;
    AdPlacements(bool use, PlacementNames placementName) : Use(use), PlacementName(placementName) {}
    bool operator==(const AdPlacements&) const = default;
    SKY_JSON_FIELDS(AdPlacements, Use, PlacementName)
};

// Records of the authors' tooling; no run-time use.
struct ProjectData {
    int32_t Id = 0;
    std::optional<std::string> Platform, Name, Brand, Category, BundleId, AppleId, Version,
        AccountURL;
    SKY_JSON_FIELDS(ProjectData, Id, Platform, Name, Brand, Category, BundleId, AppleId, Version,
                    AccountURL)
};
struct MoreFunURL {
    std::optional<std::string> Platform, Link;
    SKY_JSON_FIELDS(MoreFunURL, Platform, Link)
};
struct SocialMediaURL {
    std::optional<std::string> SMName, Link;
    SKY_JSON_FIELDS(SocialMediaURL, SMName, Link)
};

class KLWSettings {
  public:
    static constexpr const char* kAssetPath = "ZelvikGames/Kilnworks/KLWSettings";

    // The loaded asset, read field by field: a field that is missing or of the wrong kind is
    // reported and takes its default, the rest loads. An asset that cannot be read at all gives
    // an in-memory instance with the defaults (one error naming the path).
    static KLWSettings& Instance();
    // Forgets the instance; the next Instance() loads again (a fresh run, tests).
    static void ResetInstance();
    // False when the asset could not be read or its ProjectID is missing or not a number: the
    // project id in memory is then only a default, and so is the save key made from it.
    static bool HasProjectID();
    // Why HasProjectID() is false, in words; empty when it is true.
    static const std::string& ProjectIDProblem();

    static int32_t GetProjectID() { return Instance().ProjectID; }
    static const std::optional<std::string>& GetSignature() { return Instance().UserSignature; }
    static Platforms GetPlatform() { return Instance().Platform; }
    static Stage GetProjectStage() { return Instance().ProjectStage; }
    static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
    static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
    static bool EnableFadeTransition() { return Instance().FadeTransition; }
    static float GetFadeDuration() { return Instance().FadeDuration; }
    static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
    static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
    static int32_t GetPlayableLevels() { return Instance().PlayableLevels; }
    static bool GetLockLevels() { return Instance().LockLevels; }
    static int32_t GetTotalPlayers() { return Instance().TotalPlayers; }
    static bool GetLockPlayers() { return Instance().LockPlayers; }
    static void SetTotalPlayers(int32_t PlayersCount) { Instance().TotalPlayers = PlayersCount; }

    // The current store's identity; an empty identity when that store has none or the platform
    // is outside the four stores.
    static ProjectInfo GetProjectInfo();
    static ProjectInfo GetProjectInfoExplicit(Platforms platform);
    // Brand of the current store's identity; value 3 for a platform outside the four stores.
    static Brands GetBrand();
    static Brands GetBrandExplicit(Platforms platform);
    static std::string GetProjectVersionAndBundle(Platforms platform);
    // "ZelvikGames/BrandLogo/<brand in lower case>", or nothing.
    static std::shared_ptr<engine::Texture> GetBrandLogo();
    static std::optional<std::string> GetRateUsURL();
    static std::optional<std::string> GetMoreGamesURL();
    static std::optional<std::string> GetPrivacyURL();
    // The first placement entry of that name.
    static std::optional<AdPlacements> GetPlacementByName(PlacementNames placementName);

    // Sets the four switches in this order, then OverrideSharedData().
    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                        bool enableCrosspromo, bool enableLogs);
    static void OverridePlacements(std::vector<AdPlacements> placements);
    // Shared statics from these settings, then platform, log switch and brand to the mediation
    // settings.
    static void OverrideSharedData();
    static void ResetAdvertisementsData();

    void GetIcon() {}
    void GetSpotlightVideo() {}
    void CreatePlacements() {}
    void UpdatePlacements() {}

    // Fields, in declaration order; the asset uses these names as keys.
    std::optional<std::string> UserSignature;  // a secret: never logged
    std::optional<std::string> GitURL;
    std::optional<std::string> GitBranch;
    int32_t ProjectID = 0;  // -1: no backend id
    Platforms Platform = Platforms::Google;
    Orientation ProjectOrientation = Orientation::Landscape;
    std::optional<ProjectInfo> ProjectData_Google;
    std::optional<ProjectInfo> ProjectData_Apple;
    std::optional<ProjectInfo> ProjectData_Amazon;
    std::optional<ProjectInfo> ProjectData_UDP;
    std::optional<std::string> PublicKey;
    std::optional<std::string> AppleID;
    std::shared_ptr<engine::Texture> Icon;  // not stored in the asset

  private:
    std::string IconPath;
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    bool EnableLogs = false;

  public:
    std::optional<std::string> RateUs_Google = "Not Fetched";
    std::optional<std::string> RateUs_Amazon = "Not Fetched";
    std::optional<std::string> RateUs_Apple = "Not Fetched";
    std::optional<std::string> MoreGames_Google = "Not Fetched";
    std::optional<std::string> MoreGames_Amazon = "Not Fetched";
    std::optional<std::string> MoreGames_Apple = "Not Fetched";
    std::optional<std::string> Privacy_Google;
    std::optional<std::string> Privacy_Amazon;
    std::optional<std::string> Privacy_Apple;
    std::optional<std::string> SpotlightVideo;  // asset path of the clip; not stored in the asset

  private:
    std::string SpotlightVideoPath;

  public:
    bool FadeTransition = true;
    float FadeDuration = 0.5f;
    float DefaultTimeScale = 1.0f;
    float PauseTimeScale = 0.01f;
    bool LockLevels = true;
    int32_t PlayableLevels = 10;
    bool LockPlayers = true;
    int32_t TotalPlayers = 3;
    std::vector<AdPlacements> AdPlacement;

  private:
    std::string ProjectName;
    std::string BuildPath;
    Stage ProjectStage = Stage::TESTING;
    BuildLocations BuildLocation = BuildLocations::REMOTE;
    bool FreshCheckout = true;
    BuildTypes BuildType = BuildTypes::AppBundle;

    static inline std::unique_ptr<KLWSettings> instance;
    static inline std::string projectIdProblem;

  public:
    SKY_JSON_FIELDS(KLWSettings, UserSignature, GitURL, GitBranch, ProjectID, Platform,
                    ProjectOrientation, ProjectData_Google, ProjectData_Apple, ProjectData_Amazon,
                    ProjectData_UDP, PublicKey, AppleID, IconPath, EnableAdvertisements,
                    EnableTestAds, EnableCrossPromo, EnableLogs, RateUs_Google, RateUs_Amazon,
                    RateUs_Apple, MoreGames_Google, MoreGames_Amazon, MoreGames_Apple,
                    Privacy_Google, Privacy_Amazon, Privacy_Apple, SpotlightVideoPath,
                    FadeTransition, FadeDuration, DefaultTimeScale, PauseTimeScale, LockLevels,
                    PlayableLevels, LockPlayers, TotalPlayers, AdPlacement, ProjectName, BuildPath,
                    ProjectStage, BuildLocation, FreshCheckout, BuildType)
};

}  // namespace ZelvikGames::Kilnworks::Settings
