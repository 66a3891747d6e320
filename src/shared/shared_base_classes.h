#pragma once
// The backend's project records and the backend paths. Texts, lists and nested records start
// absent (std::optional) and stay distinct from empty ones; truth values start false, numbers 0.
// Backend answers are read with engine::Json::ReadBackend (keys in any case, unknown keys
// ignored); written records carry every member in declaration order, absent ones as null.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json_record.h"
#include "shared/shared_enums.h"

namespace ZelvikGames::Shared {

struct ProjectConfig {
    bool IsTestAdsEnabled = false;
    bool IsShowAdsEnabled = false;
    bool IsShowCrossPromoEnabled = false;
    bool IsLogsEnabled = false;
    bool IsUniversalCampaignPoolActive = false;
    int32_t CampaignTypeToRunInProject = 0;
    SKY_JSON_FIELDS(ProjectConfig, IsTestAdsEnabled, IsShowAdsEnabled, IsShowCrossPromoEnabled,
                    IsLogsEnabled, IsUniversalCampaignPoolActive, CampaignTypeToRunInProject)
};

struct AdPlacement {
    bool IsEnabled = false;
    std::optional<std::string> PlacementName;  // a PlacementNames member name
    int32_t PlacementNetwork = 0;
    SKY_JSON_FIELDS(AdPlacement, IsEnabled, PlacementName, PlacementNetwork)
};

struct ConfigData {
    float AdTimer = 0;  // seconds
    std::optional<std::string> NetworkPriority;
    int32_t BannerSize = 0;
    int32_t BannerPosition = 0;
    int32_t MRECPosition = 0;
    std::optional<std::string> RemoteConfig;  // JSON text of the remote ad-timing record
    SKY_JSON_FIELDS(ConfigData, AdTimer, NetworkPriority, BannerSize, BannerPosition, MRECPosition,
                    RemoteConfig)
};

struct AdIds {
    std::optional<std::string> ISKey;
    std::optional<std::string> ISBannerIdPrimary;
    std::optional<std::string> ISMrecIdPrimary;
    std::optional<std::string> ISInterstitialIdPrimary;
    std::optional<std::string> ISRewardedIdPrimary;
    std::optional<std::string> ISBannerIdSecondary;
    std::optional<std::string> ISMrecIdSecondary;
    std::optional<std::string> ISInterstitialIdSecondary;
    std::optional<std::string> ISRewardedIdSecondary;
    std::optional<std::string> AdmobAppId;
    std::optional<std::string> AdmobAppOpenid;
    std::optional<std::string> AdmobBannerId;
    std::optional<std::string> AdmobMrecid;
    std::optional<std::string> AdmobNativeid;
    std::optional<std::string> AdmobInterstitialid;
    std::optional<std::string> AdmobRewardedid;
    std::optional<std::string> AdmobRewardedInterid;
    std::optional<std::string> FacebookAppId;
    std::optional<std::string> GAGameKey;
    std::optional<std::string> GASecretKey;
    std::optional<std::string> GadsmeAPIKey;
    std::optional<std::string> TenjinSDKKey;
    SKY_JSON_FIELDS(AdIds, ISKey, ISBannerIdPrimary, ISMrecIdPrimary, ISInterstitialIdPrimary,
                    ISRewardedIdPrimary, ISBannerIdSecondary, ISMrecIdSecondary,
                    ISInterstitialIdSecondary, ISRewardedIdSecondary, AdmobAppId, AdmobAppOpenid,
                    AdmobBannerId, AdmobMrecid, AdmobNativeid, AdmobInterstitialid, AdmobRewardedid,
                    AdmobRewardedInterid, FacebookAppId, GAGameKey, GASecretKey, GadsmeAPIKey,
                    TenjinSDKKey)
};

// Members named like their types are declared with the qualified type name.
struct AdConfig {
    std::optional<std::string> Platform;  // "Google", "Apple" or "Amazon"
    std::optional<Shared::ConfigData> ConfigData;
    std::optional<Shared::AdIds> AdIds;
    SKY_JSON_FIELDS(AdConfig, Platform, ConfigData, AdIds)
};

struct AdConfigsData {
    std::optional<std::vector<AdConfig>> AdConfigs;
    SKY_JSON_FIELDS(AdConfigsData, AdConfigs)
};

struct CampaignData {
    int32_t ProjectId = 0;
    std::optional<std::string> ProjectName;
    std::optional<std::string> DownloadURL;
    std::optional<std::string> VideoURL;
    SKY_JSON_FIELDS(CampaignData, ProjectId, ProjectName, DownloadURL, VideoURL)
};

struct Project {
    std::optional<Shared::ProjectConfig> ProjectConfig;
    std::optional<std::vector<AdPlacement>> AdPlacements;
    std::optional<std::vector<AdConfig>> AdConfigs;
    std::optional<std::vector<CampaignData>> CampaignsData;
    SKY_JSON_FIELDS(Project, ProjectConfig, AdPlacements, AdConfigs, CampaignsData)
};

// Bodies read with exact-case keys (engine::Json::Read).
struct ErrorResponse {
    std::optional<std::string> detail;
    SKY_JSON_FIELDS(ErrorResponse, detail)
};

struct MessageResponse {
    std::optional<std::string> message;
    std::optional<std::string> detail;
    SKY_JSON_FIELDS(MessageResponse, message, detail)
};

// Backend paths. The base addresses are settings (plain statics with local defaults: the dev
// backend listens on 127.0.0.1); the paths are fixed.
class SharedConstants {
  public:
    static constexpr const char* KLW_SYMBOL = "KILNWORKS";
    static constexpr const char* TW_SYMBOL = "TIDEWELL";
    static constexpr const char* NATIVE_SERVICES_SYMBOL = "NATIVE_SERVICES";

    static inline std::string CORE_URL = "http://127.0.0.1:8080";
    static inline std::string API_URL = "http://127.0.0.1:8080/api";
    static inline std::string TOOLS_URL = "http://127.0.0.1:8080/tools";

    static constexpr const char* AUTH_USER = "/auth/validate/signature";
    static constexpr const char* GET_PROJECT = "/klw/project";
    static constexpr const char* SYNC_PROJECT = "/klw/project/sync";
    static constexpr const char* SYNC_PROJECT_PLACEMENTS = "/klw/project/placements/sync";
    static constexpr const char* SYNC_PROJECT_FILE = "/klw/file/upload";
    static constexpr const char* ADD_REVIEW = "/review/add";
    static constexpr const char* GET_ADS_CONFIG = "/tw/configs";
    static std::string GET_SKADNETWORK_IDS() { return TOOLS_URL + "/SKAdNetworkIds.txt"; }
    // CORE_URL followed by `path`, with exactly one "/" between them whatever either brings.
    static std::string CoreUrlOf(std::string_view path) {
        std::string_view base = CORE_URL;
        while (!base.empty() && base.back() == '/') base.remove_suffix(1);
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        std::string url(base);
        url += '/';
        url += path;
        return url;
    }
};

}  // namespace ZelvikGames::Shared
