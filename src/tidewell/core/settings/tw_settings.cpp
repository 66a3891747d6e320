/*
 * Loads the settings asset on first access, keeps it for the run and answers the static accessors
 * from it. Accessors go through Current, which takes the cached asset or, when there is none, a
 * default object, so they need no null check. Instance does the loading and remembers a failed
 * file to avoid repeated attempts. The id getters choose a set by the platform in the settings,
 * and the asset reader at the end fills a settings object, including its separately held project
 * data, from JSON.
 */
#include "tidewell/core/settings/tw_settings.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/resources.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings_helper.h"

using namespace ZelvikGames::Tidewell;
using ZelvikGames::Shared::Platforms;

namespace {

// Owns the loaded settings; empty means not loaded yet, failed or reset. A function-local static
// is created on first use, so it works regardless of the order in which other globals start.
std::unique_ptr<TWSettings>& Cache() {
    static std::unique_ptr<TWSettings> instance;
    return instance;
}

// Stands in for the asset while there is none, so that accessors keep working.
std::unique_ptr<TWSettings>& Fallback() {
    static std::unique_ptr<TWSettings> fallback = std::make_unique<TWSettings>();
    return fallback;
}

// What the packaged file looked like when a load failed: it is read again only after it changed,
// so a missing or damaged asset reports its error once instead of on every access.
struct FailedLoad {
    // False means no failure is on record, and the fields below then carry no information.
    bool failed = false;
    std::string path;
    bool existed = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
};

FailedLoad& LastFailure() {
    static FailedLoad failure;
    return failure;
}

// Takes a snapshot of the file's current state. For a missing file, size and time keep their
// initial values, so two snapshots of the same missing path compare equal.
FailedLoad Probe() {
    FailedLoad f;
    f.failed = true;
    f.path = engine::Resources::PathOf(std::string(TWSettings::AssetPath) + ".json");
    // The error_code overloads report trouble without throwing, so an unreadable path ends up as
    // part of the snapshot.
    std::error_code ec;
    f.existed = std::filesystem::is_regular_file(f.path, ec);
    if (f.existed) {
        f.size = std::filesystem::file_size(f.path, ec);
        f.time = std::filesystem::last_write_time(f.path, ec);
    }
    return f;
}

// Path, presence, size and time must all agree; a file that appears, changes or moves to another
// path therefore triggers a new load.
bool SameFile(const FailedLoad& a, const FailedLoad& b) {
    return a.path == b.path && a.existed == b.existed && a.size == b.size && a.time == b.time;
}

// Fills both ad unit sets with the same test units, so primary and secondary requests use the same
// ids.
LevelPlayIDs LevelPlayTestIds(std::string appKey, std::string banner, std::string mrec,
                              std::string interstitial, std::string rewarded) {
    LevelPlayIDs ids(std::move(appKey));
    LevelPlayAdUnits units;
    units.BannerId = std::move(banner);
    units.MrecId = std::move(mrec);
    units.InterstitialId = std::move(interstitial);
    units.RewardedId = std::move(rewarded);
    // The copy has to come before the move below, which empties the source.
    ids.AdUnits_Primary = units;
    ids.AdUnits_Secondary = std::move(units);
    return ids;
}

}  // namespace

// Starts with an empty project, so projectData is not null even when the asset has none.
TWSettings::TWSettings() : projectData(std::make_shared<Project>()) {}

// Returns the cached asset, or loads it, or returns null. After a failure each call still takes a
// snapshot of the file, but loads again only if it differs from the recorded one.
TWSettings* TWSettings::Instance() {
    auto& cache = Cache();
    if (cache) return cache.get();
    FailedLoad& last = LastFailure();
    if (last.failed) {
        FailedLoad now = Probe();
        if (SameFile(now, last)) return nullptr;
    }
    if (auto loaded = engine::Resources::Load<TWSettings>(AssetPath)) {
        // The returned pointer stays valid until SetInstance replaces the cache.
        cache = std::make_unique<TWSettings>(std::move(*loaded));
        last = FailedLoad{};
        return cache.get();
    }
    // Recorded after the failed attempt, so the next call compares against the file as it was
    // then.
    last = Probe();
    return nullptr;
}

// Replaces all three shared states together. Passing null empties the cache, and clearing the
// failure lets the next access try the load at once. The fallback is renewed too, which drops
// values set on it; pointers and references taken earlier must not be used after this call.
void TWSettings::SetInstance(std::unique_ptr<TWSettings> settings) {
    Cache() = std::move(settings);
    LastFailure() = FailedLoad{};
    Fallback() = std::make_unique<TWSettings>();
}

// Setters write to whichever object this returns. A value set while there is no asset lands in the
// fallback and is not carried over when an asset loads later.
TWSettings& TWSettings::Current() {
    TWSettings* s = Instance();
    return s ? *s : *Fallback();
}

TWSettings::Brands TWSettings::Brand() {
    return Current().brand;
}
void TWSettings::SetBrand(Brands value) {
    Current().brand = value;
}
Platforms TWSettings::Platform() {
    return Current().platform;
}
void TWSettings::SetPlatform(Platforms value) {
    Current().platform = value;
}
bool TWSettings::TestMode() {
    return Current().testMode;
}
void TWSettings::SetTestMode(bool value) {
    Current().testMode = value;
}
bool TWSettings::Logs() {
    return Current().logs;
}
void TWSettings::SetLogs(bool value) {
    Current().logs = value;
}
bool TWSettings::TestSuite() {
    return Current().testSuite;
}
void TWSettings::SetTestSuite(bool value) {
    Current().testSuite = value;
}
bool TWSettings::Validation() {
    return Current().validation;
}
void TWSettings::SetValidation(bool value) {
    Current().validation = value;
}
// Returns a reference into the current settings object, valid until that object is replaced; copy
// the value to keep it longer.
const std::optional<std::string>& TWSettings::ConsentPublisherCode() {
    return Current().consentPublisherCode;
}
void TWSettings::SetConsentPublisherCode(std::optional<std::string> value) {
    Current().consentPublisherCode = std::move(value);
}
const std::optional<std::string>& TWSettings::UserSignature() {
    return Current().userSignature;
}
void TWSettings::SetUserSignature(std::optional<std::string> value) {
    Current().userSignature = std::move(value);
}
TWSettings::BannerPositions TWSettings::BannerPosition() {
    return Current().bannerPosition;
}
void TWSettings::SetBannerPosition(BannerPositions value) {
    Current().bannerPosition = value;
}
TWSettings::MRECPositions TWSettings::MRECPosition() {
    return Current().mrecPosition;
}
void TWSettings::SetMRECPosition(MRECPositions value) {
    Current().mrecPosition = value;
}

bool TWSettings::GetAppOpen() {
    return Current().AppOpen;
}
bool TWSettings::GetBanner() {
    return Current().Banner;
}
bool TWSettings::GetMediumRectangle() {
    return Current().MediumRectangle;
}
bool TWSettings::GetInterstitial() {
    return Current().Interstitial;
}
bool TWSettings::GetRewardedVideo() {
    return Current().RewardedVideo;
}
bool TWSettings::GetRewardedInterstitial() {
    return Current().RewardedInterstitial;
}
bool TWSettings::GetNativeOverlay() {
    return Current().NativeOverlay;
}
bool TWSettings::GetAutoRequestAds() {
    return Current().AutoRequestAds;
}
bool TWSettings::IsChildDirected() {
    return Current().childDirected;
}
void TWSettings::SetChildDirected(bool value) {
    Current().childDirected = value;
}
float TWSettings::GetAdDelay() {
    return Current().adDelay;
}
float TWSettings::GetFullScreenAdGap() {
    return Current().fullScreenAdGap;
}

// This and the two time scales ask an installed source on every call and use a fixed value while
// none is set: false here, 0.01 for pause and 1 for the default scale.
bool TWSettings::IsAdvertisementsEnabled() {
    return AdvertisementsEnabledSource ? AdvertisementsEnabledSource() : false;
}
float TWSettings::GetPauseTimeScale() {
    return PauseTimeScaleSource ? PauseTimeScaleSource() : 0.01f;
}
float TWSettings::GetDefaultTimeScale() {
    return DefaultTimeScaleSource ? DefaultTimeScaleSource() : 1.0f;
}

// Returns a copy of the platform's set. The result is empty for a platform without a case here,
// UDP among them, and also when the asset holds no set for the platform.
std::optional<LevelPlayIDs> TWSettings::GetLevelPlayIDs() {
    const TWSettings& s = Current();
    switch (s.platform) {
        case Platforms::Google:
            return s.levelPlayIDs_Google;
        case Platforms::Apple:
            return s.levelPlayIDs_Apple;
        case Platforms::Amazon:
            return s.levelPlayIDs_Amazon;
        default:
            return std::nullopt;
    }
}

std::optional<AdMobIDs> TWSettings::GetAdMobIds() {
    const TWSettings& s = Current();
    switch (s.platform) {
        case Platforms::Google:
            return s.admobIDs_Google;
        case Platforms::Apple:
            return s.admobIDs_Apple;
        case Platforms::Amazon:
            return s.admobIDs_Amazon;
        default:
            return std::nullopt;
    }
}

// Google, Amazon and UDP share one row, so UDP gets test ids although it has no stored set.
std::optional<LevelPlayIDs> TWSettings::GetLevelPlayTestIds() {
    switch (Platform()) {
        case Platforms::Google:
        case Platforms::Amazon:
        case Platforms::UDP:
            return LevelPlayTestIds("85460dcd", "thnfvcsog13bhn08", "thnfvcsog13bhn08",
                                    "aeyqi3vqlv6o8sh9", "76yy3nay3ceui2a3");
        case Platforms::Apple:
            // The Apple row's MREC id is the other row's, not the Apple banner id.
            return LevelPlayTestIds("8545d445", "iep3rxsyp9na3rw8", "thnfvcsog13bhn08",
                                    "wmgt0712uuux8ju4", "qwouvdrkuwivay5q");
    }
    return std::nullopt;
}

std::optional<AdMobIDs> TWSettings::GetAdMobTestIds() {
    const TWSettings& s = Current();
    // Two rows exist: Apple has its own, and Google, Amazon and UDP share the other. Another
    // platform value gets nothing.
    const bool apple = s.platform == Platforms::Apple;
    if (!apple && s.platform != Platforms::Google && s.platform != Platforms::Amazon &&
        s.platform != Platforms::UDP)
        return std::nullopt;

    // The app id is the store's own, from the Google set (Apple set on Apple).
    const std::optional<AdMobIDs>& stored = apple ? s.admobIDs_Apple : s.admobIDs_Google;
    // Stays empty when the set or its app id is missing; the ad units are still returned, after a
    // warning.
    std::string appId;
    if (stored && stored->AppId) {
        appId = *stored->AppId;
    } else {
        LogWarning(std::string("No AdMob app id is stored for ") + (apple ? "Apple" : "Google") +
                   "; the test ids carry an empty app id.");
    }

    AdMobIDs ids(std::move(appId));
    AdMobAdUnits units;
    if (apple) {
        units.BannerId = "ca-app-pub-3940256099942544/2934735716";
        units.InterstitialId = "ca-app-pub-3940256099942544/4411468910";
        units.RewardedId = "ca-app-pub-3940256099942544/1712485313";
        units.AppOpenId = "ca-app-pub-3940256099942544/5575463023";
        units.RewardedInterstitialId = "ca-app-pub-3940256099942544/6978759866";
        units.NativeOverlayId = "ca-app-pub-3940256099942544/3986624511";
    } else {
        units.BannerId = "ca-app-pub-3940256099942544/6300978111";
        units.InterstitialId = "ca-app-pub-3940256099942544/1033173712";
        units.RewardedId = "ca-app-pub-3940256099942544/5224354917";
        units.AppOpenId = "ca-app-pub-3940256099942544/9257395921";
        units.RewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
        units.NativeOverlayId = "ca-app-pub-3940256099942544/2247696110";
    }
    // Neither row has an MREC id of its own. The copy waits until the branch has set the banner
    // id.
    units.MrecId = units.BannerId;
    ids.AdUnits = std::move(units);
    return ids;
}

void TWSettings::SetProjectData(std::shared_ptr<Project> project) {
    // Null is refused and the old project stays, which keeps the pointer set for code that follows
    // it.
    if (!project) {
        LogWarning("Project data is null. Please provide a valid project data.");
        return;
    }
    Current().projectData = std::move(project);
}

// Looks a placement up by its name and returns a copy. It asks Instance and not Current, so a
// missing asset gives a warning and an empty result instead of a search in the fallback.
std::optional<TWSettings::AdPlacement> TWSettings::GetPlacementDataByName(
    PlacementNames placement) {
    TWSettings* s = Instance();
    if (!s) {
        LogWarning("TWSettings instance is null!");
        return std::nullopt;
    }
    if (!s->projectData) {
        LogWarning("Project data is null!");
        return std::nullopt;
    }
    const auto& placements = s->projectData->AdPlacements;
    // A project without placements is an ordinary case and gives no warning.
    if (!placements || placements->empty()) return std::nullopt;
    const std::string_view name = PlacementName(placement);
    for (const AdPlacement& entry : *placements) {
        // An enumeration value without a name must not match an entry whose name is empty. Case is
        // ignored, and of several entries with the same name the first wins.
        if (entry.PlacementName && !name.empty() &&
            ZelvikGames::Shared::detail::EqualsIgnoreCase(*entry.PlacementName, name))
            return entry;
    }
    return std::nullopt;
}

void TWSettings::SetMediationDataConfig() {
    TWSettingsHelper::SetMediationData(std::nullopt);
}

// Reads the plain fields first and the project second. On failure it returns false with the reason
// in error, and out may by then already hold the fields read so far.
bool engine::AssetReader<TWSettings>::Read(const nlohmann::json& j, TWSettings& out,
                                           std::string& error) {
    JsonResult r = Json::ReadTree(j, out);
    if (!r.ok) {
        error = std::move(r.error);
        return false;
    }
    if (j.is_object()) {
        auto it = j.find("projectData");
        // An absent or null project is accepted and leaves the one already in out.
        if (it != j.end() && !it->is_null()) {
            // The project is read into a fresh object and attached after it has been read
            // completely, so a failure here leaves out's project untouched.
            auto project = std::make_shared<TWSettings::Project>();
            JsonResult p = Json::ReadTree(*it, *project);
            if (!p.ok) {
                // The prefix tells an error inside the project from one in the settings
                // themselves.
                error = "projectData: " + p.error;
                return false;
            }
            out.projectData = std::move(project);
        }
    }
    return true;
}
