#pragma once
// Project-wide statics, the shared logger with its three channels, plain notices, store links,
// and the editor's synchronisation records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/json_record.h"
#include "shared/shared_enums.h"

namespace ZelvikGames::Shared {

// Editor synchronisation records, stored with exact-case keys in "ProjectMeta.asset".
struct ProjectComplete {
    std::optional<std::string> Platform;
    std::optional<std::string> SyncType;  // a SharedUtils::SyncTypes member name
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}
    SKY_JSON_FIELDS(ProjectComplete, Platform, SyncType, IsSynced)
};

struct AdComplete {
    std::optional<std::string> Platform;
    std::optional<std::string> SyncType;
    bool IsSynced = false;
    int32_t SyncCounter = 0;
    std::optional<std::vector<std::string>> FileName = std::vector<std::string>{};

    AdComplete() = default;
    AdComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}
    SKY_JSON_FIELDS(AdComplete, Platform, SyncType, IsSynced, SyncCounter, FileName)
};

struct ProjectMeta {
    int32_t ProjectId = 0;
    std::optional<std::string> ProjectVersion;
    std::optional<std::vector<ProjectComplete>> CheckList;
    std::optional<std::vector<AdComplete>> AdCompleted;

    ProjectMeta() = default;
    ProjectMeta(int32_t projectId, std::string projectVersion,
                std::vector<ProjectComplete> checkList, std::vector<AdComplete> adCompleted)
        : ProjectId(projectId),
          ProjectVersion(std::move(projectVersion)),
          CheckList(std::move(checkList)),
          AdCompleted(std::move(adCompleted)) {}
    ProjectMeta(int32_t projectId, std::string projectVersion)
        : ProjectId(projectId),
          ProjectVersion(std::move(projectVersion)),
          CheckList(std::vector<ProjectComplete>{}) {}
    SKY_JSON_FIELDS(ProjectMeta, ProjectId, ProjectVersion, CheckList, AdCompleted)
};

class SharedUtils {
  public:
    SharedUtils() = delete;

    enum class MessageSource : int32_t { KLW = 0, TW = 1, ZELVIKADS = 2 };
    enum class MessageTypes : int32_t { Info = 0, Error = 1, Warning = 2 };
    enum class SyncTypes : int32_t {
        Project = 0,
        Icon = 1,
        Interstitial = 2,
        Placements = 3,
        IdFetch = 4,
        NetworkData = 5,
        Video = 6,
        CPId = 7,
        InterstitialVideo = 8,
        Spotlight = 9,
    };

    // Written by KLWSettings::OverrideSharedData (and the mediation demo).
    static inline int32_t ProjectID = -1;  // -1: the project has no backend id
    static inline std::string Signature;   // a secret: never logged
    static inline bool EnableLogs = true;
    static inline bool TestAds = true;
    static inline Brands Brand = Brands::Emberline;
    static inline Platforms Platform = Platforms::Google;
    static inline ProjectCategory Category = ProjectCategory::Action;
    static inline Orientation GameOrientation = Orientation::Landscape;

    // Settings of the store-link builder.
    static inline std::string GoogleStoreHost = "play.google.com";
    static inline std::string AppleStoreHost = "apps.apple.com";
    static inline std::string AmazonStoreHost = "www.amazon.com";

    static int32_t GetProjectId() { return ProjectID; }

    // Editor bookkeeping: <parent of the asset folder>/ProjectSettings/ProjectMeta.asset.
    static std::string GetSavePath();
    static bool IsSynced(SyncTypes syncType, std::string_view platform,
                         bool isInterstitial = false);
    static std::optional<ProjectMeta> GetMeta();
    static std::pair<bool, std::string> IsBundleIdValid(std::optional<std::string_view> bundleId,
                                                        Brands brand);

    static Platforms GetCurrentPlatform() { return Platform; }
    // The store page of an app for the current platform, or nothing (UDP, unknown values).
    static std::optional<std::string> StoreLink(std::string_view appID);
    // Opens StoreLink(appID) outside the application.
    static void OpenAppURL(std::string_view appID);

    static bool IsStringValid(std::optional<std::string_view> value) {
        return value.has_value() && !value->empty();
    }

    // Errors are always written; information and warnings only while EnableLogs is on. Control
    // characters in the message are escaped, so one call writes one line.
    static void Log(std::optional<std::string_view> message, MessageSource source,
                    MessageTypes type = MessageTypes::Info);

    static bool HasError_TW(std::optional<std::string_view> query);
    static void ShowMessage_TW(std::string_view message);
    static void ShowWarning_TW(std::string_view message);
    static void ShowError_TW(std::string_view message);

    static bool HasError_KLW(std::optional<std::string_view> query, bool ignore = false);
    static void ShowMessage_KLW(std::string_view message);
    static void ShowWarning_KLW(std::string_view message);
    static void ShowError_KLW(std::string_view message);

    // Text from outside (backend bodies, SDK messages) made safe for one log line: control
    // characters (C0, DEL, C1) become \n, \r, \t or \xNN / \u00NN escapes, a backslash stays.
    static std::string EscapeForLog(std::string_view text);

  private:
    static void Notice(std::string_view prefix, std::string_view message);
};

}  // namespace ZelvikGames::Shared
