#include "kilnworks/klw_settings.h"

#include <cstdio>

#include "engine/core/log.h"
#include "shared/shared_utils.h"
#include "tidewell/core/settings/tw_settings.h"

namespace ZelvikGames::Kilnworks::Settings {

using Shared::SharedUtils;

namespace {

// Why the asset's ProjectID cannot be trusted, or nothing when it can.
std::string ProjectIdProblem(const nlohmann::json& asset) {
    const auto it = asset.find("ProjectID");
    if (it == asset.end()) return "its ProjectID is missing";
    int32_t id = 0;
    engine::json_detail::ReadContext ctx(false);
    if (!engine::json_detail::ReadInteger(*it, id, ctx)) return "its ProjectID is not a number";
    return {};
}

// "0.5", "1e+19", "nan": short, as a person would read it in a log line.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A number setting outside what the game can run with (a time scale of 0 never ends a race)
// takes its default, with a Warning naming the field, its range and the default.
void KeepInRange(float& value, const char* field, double low, bool lowIncluded, double high,
                 float fallback) {
    const double v = value;
    const bool ok = (lowIncluded ? v >= low : v > low) && v <= high;  // NaN fails both
    if (ok) return;
    engine::Log::Warning(std::string("Resources: asset '") + KLWSettings::kAssetPath +
                         "': " + field + " of " + Number(v) + " is out of range (" +
                         (lowIncluded ? "from " : "above ") + Number(low) + " to " + Number(high) +
                         "); it takes its default " + Number(fallback));
    value = fallback;
}

void KeepInRange(KLWSettings& s) {
    const KLWSettings defaults;
    KeepInRange(s.FadeDuration, "FadeDuration", 0, true, 10, defaults.FadeDuration);
    KeepInRange(s.DefaultTimeScale, "DefaultTimeScale", 0, false, 100, defaults.DefaultTimeScale);
    KeepInRange(s.PauseTimeScale, "PauseTimeScale", 0, false, 1, defaults.PauseTimeScale);
    if (s.PlayableLevels < 1) {
        engine::Log::Warning(std::string("Resources: asset '") + KLWSettings::kAssetPath +
                             "': PlayableLevels of " + std::to_string(s.PlayableLevels) +
                             " is out of range (from 1); it takes its default " +
                             std::to_string(defaults.PlayableLevels));
        s.PlayableLevels = defaults.PlayableLevels;
    }
}

}  // namespace

KLWSettings& KLWSettings::Instance() {
    if (instance) return *instance;
    instance = std::make_unique<KLWSettings>();
    // Field by field: one damaged field takes its default and the rest still counts, so the
    // project id (and with it the save key) survives a typo elsewhere in the asset.
    const auto asset = engine::Resources::LoadJson(kAssetPath);
    if (!asset) {
        projectIdProblem = "the kit settings asset could not be read";
        return *instance;
    }
    const engine::JsonResult r = engine::Json::ReadFieldsTree(*asset, *instance);
    if (!r) {
        engine::Log::Error(std::string("Resources: asset '") + kAssetPath +
                           "' is damaged: " + r.error + "; every setting takes its default");
        projectIdProblem = "the kit settings asset is damaged";
        return *instance;
    }
    for (const std::string& w : r.warnings)
        engine::Log::Error(std::string("Resources: asset '") + kAssetPath + "': " + w +
                           "; that setting takes its default");
    for (const std::string& m : r.missing)
        engine::Log::Warning(std::string("Resources: asset '") + kAssetPath + "': field '" + m +
                             "' is missing; it takes its default");
    if (const std::string problem = ProjectIdProblem(*asset); !problem.empty())
        projectIdProblem = "the kit settings asset is damaged: " + problem;
    KeepInRange(*instance);
    return *instance;
}

void KLWSettings::ResetInstance() {
    instance.reset();
    projectIdProblem.clear();
}

bool KLWSettings::HasProjectID() {
    Instance();
    return projectIdProblem.empty();
}

const std::string& KLWSettings::ProjectIDProblem() {
    Instance();
    return projectIdProblem;
}

ProjectInfo KLWSettings::GetProjectInfoExplicit(Platforms platform) {
    const KLWSettings& s = Instance();
    const std::optional<ProjectInfo>* info = nullptr;
    switch (platform) {
        case Platforms::Google:
            info = &s.ProjectData_Google;
            break;
        case Platforms::Apple:
            info = &s.ProjectData_Apple;
            break;
        case Platforms::Amazon:
            info = &s.ProjectData_Amazon;
            break;
        case Platforms::UDP:
            info = &s.ProjectData_UDP;
            break;
    }
    return info && *info ? **info : ProjectInfo{};
}

ProjectInfo KLWSettings::GetProjectInfo() {
    return GetProjectInfoExplicit(Instance().Platform);
}

Brands KLWSettings::GetBrandExplicit(Platforms platform) {
    if (platform < Platforms::Google || platform > Platforms::UDP) return static_cast<Brands>(3);
    return GetProjectInfoExplicit(platform).Brand;
}

Brands KLWSettings::GetBrand() {
    return GetBrandExplicit(Instance().Platform);
}

std::string KLWSettings::GetProjectVersionAndBundle(Platforms platform) {
    const ProjectInfo info = GetProjectInfoExplicit(platform);
    return info.Version.value_or("") + "_" + std::to_string(info.BuildCode);
}

std::shared_ptr<engine::Texture> KLWSettings::GetBrandLogo() {
    std::string name = Shared::ToString(GetBrand());
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return engine::Resources::LoadTexture("ZelvikGames/BrandLogo/" + name);
}

std::optional<std::string> KLWSettings::GetRateUsURL() {
    const KLWSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.RateUs_Google;
        case Platforms::Apple:
            return s.RateUs_Apple;
        case Platforms::Amazon:
            return s.RateUs_Amazon;
        case Platforms::UDP:
            return "UPD RateUs";
    }
    return std::nullopt;
}

std::optional<std::string> KLWSettings::GetMoreGamesURL() {
    const KLWSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.MoreGames_Google;
        case Platforms::Apple:
            return s.MoreGames_Apple;
        case Platforms::Amazon:
            return s.MoreGames_Amazon;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> KLWSettings::GetPrivacyURL() {
    const KLWSettings& s = Instance();
    switch (s.Platform) {
        case Platforms::Google:
            return s.Privacy_Google;
        case Platforms::Apple:
            return s.Privacy_Apple;
        case Platforms::Amazon:
            return s.Privacy_Amazon;
        default:
            return std::nullopt;
    }
}

std::optional<AdPlacements> KLWSettings::GetPlacementByName(PlacementNames placementName) {
    for (const AdPlacements& p : Instance().AdPlacement)
        if (p.PlacementName == placementName) return p;
    return std::nullopt;
}

void KLWSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                          bool enableCrosspromo, bool enableLogs) {
    KLWSettings& s = Instance();
    s.EnableTestAds = enableTestAds;
    s.EnableAdvertisements = enableAdvertismenets;
    s.EnableCrossPromo = enableCrosspromo;
    s.EnableLogs = enableLogs;
    OverrideSharedData();
}

void KLWSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    Instance().AdPlacement = std::move(placements);
}

void KLWSettings::OverrideSharedData() {
    const KLWSettings& s = Instance();
    const ProjectInfo info = GetProjectInfo();
    SharedUtils::ProjectID = s.ProjectID;
    SharedUtils::Signature = s.UserSignature.value_or("");
    SharedUtils::EnableLogs = s.EnableLogs;
    SharedUtils::TestAds = s.EnableTestAds;
    SharedUtils::Brand = info.Brand;
    SharedUtils::GameOrientation = s.ProjectOrientation;
    SharedUtils::Platform = s.Platform == Platforms::UDP ? Platforms::Google : s.Platform;
    SharedUtils::Category = info.Category;
    // The mediation settings take the kit's platform (UDP stays UDP there), log switch and brand,
    // and read the kit's advertisements switch from now on.
    TWSettings::SetPlatform(s.Platform);
    TWSettings::SetLogs(s.EnableLogs);
    TWSettings::SetBrand(info.Brand);
    TWSettings::AdvertisementsEnabledSource = &KLWSettings::IsAdvertisementsEnabled;
    TWSettings::PauseTimeScaleSource = &KLWSettings::GetPauseTimeScale;
    TWSettings::DefaultTimeScaleSource = &KLWSettings::GetDefaultTimeScale;
}

void KLWSettings::ResetAdvertisementsData() {
    KLWSettings& s = Instance();
    s.Icon.reset();
    s.SpotlightVideo.reset();
}

}  // namespace ZelvikGames::Kilnworks::Settings
