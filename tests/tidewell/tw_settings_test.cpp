/*
 * Checks how the Tidewell settings load, what they hold before anything is set, and how ids and
 * placements are looked up. The accessors are mostly static and work on one shared object, which a
 * test gets either from UseNewSettings() or by pointing engine::Resources at a folder with its own
 * JSON asset. The current platform is part of that shared state and selects the id set a later
 * getter returns, so SetPlatform comes before each lookup that depends on it. The captured log is
 * checked as closely as the return values, because several rules concern how often a problem is
 * reported.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "shared/shared_utils.h"
#include "tw_settings_fixture.h"

using namespace ZelvikGames::Tidewell;
using engine::LogLevel;
using ZelvikGames::Shared::AdPlacement;
using ZelvikGames::Shared::Brands;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::Project;

namespace {

// Puts the text where the settings loader looks below the given root, replacing any earlier file.
// The stream is a temporary, so it is flushed and closed when its statement ends, and the next
// Instance() call reads a complete file.
void WriteAsset(const std::filesystem::path& root, const std::string& text) {
    const auto path = root / "ZelvikGames/Tidewell/TWSettings.json";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Passing std::nullopt gives a record without a name, which the lookup has to cope with. Fields
// not set here keep AdPlacement's own initial values.
AdPlacement Placement(std::optional<std::string> name, bool enabled = true) {
    AdPlacement p;
    p.PlacementName = std::move(name);
    p.IsEnabled = enabled;
    return p;
}

}  // namespace

TEST_F(TWSettingsTest, PackagedAssetLoadsOnFirstUse) {
    TWSettings* s = TWSettings::Instance();
    ASSERT_NE(s, nullptr);
    // The second call must hand back the same pointer: a loaded object is kept, not read again.
    EXPECT_EQ(TWSettings::Instance(), s);
    EXPECT_EQ(TWSettings::TW_Version, "10.4");
    EXPECT_EQ(TWSettings::TWSettingsAssetName, "TWSettings");
    // Every store has both id sets.
    for (const auto* lp : {&s->LevelPlayAdUnits_Google(), &s->LevelPlayAdUnits_Apple(),
                           &s->LevelPlayAdUnits_Amazon()}) {
        // ASSERT rather than EXPECT, because value() on an absent set would throw in the lines
        // below.
        ASSERT_TRUE(lp->has_value());
        EXPECT_FALSE(lp->value().AppKey.value_or("").empty());
        ASSERT_TRUE(lp->value().AdUnits_Primary && lp->value().AdUnits_Secondary);
    }
    for (const auto* am : {&s->AdmobIDs_Google(), &s->AdmobIDs_Apple(), &s->AdmobIDs_Amazon()}) {
        ASSERT_TRUE(am->has_value());
        EXPECT_FALSE(am->value().AppId.value_or("").empty());
        ASSERT_TRUE(am->value().AdUnits.has_value());
    }
    EXPECT_FLOAT_EQ(s->AdCooldownTime(), 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// These values matter beyond a new object: an asset that leaves a key out falls back to them too.
TEST_F(TWSettingsTest, NewObjectValues) {
    UseNewSettings();
    TWSettings& s = *TWSettings::Instance();
    EXPECT_FLOAT_EQ(TWSettings::GetAdDelay(), 0.5f);
    EXPECT_EQ(TWSettings::Brand(), static_cast<Brands>(0));
    EXPECT_EQ(TWSettings::Platform(), Platforms::Google);
    EXPECT_FLOAT_EQ(s.AdCooldownTime(), 60);
    EXPECT_FALSE(s.LevelPlayAdUnits_Google() || s.AdmobIDs_Apple() || s.GameAnalyticsIDs_Amazon());
    EXPECT_FALSE(s.RemoteConfig());
    EXPECT_EQ(s.RemoteNetwork(), ZelvikGames::Shared::RemoteNetworks::VIRELLE);
    EXPECT_TRUE(TWSettings::GetAppOpen() && TWSettings::GetBanner() &&
                TWSettings::GetMediumRectangle() && TWSettings::GetInterstitial() &&
                TWSettings::GetRewardedVideo() && TWSettings::GetAutoRequestAds());
    EXPECT_FALSE(TWSettings::GetRewardedInterstitial() || TWSettings::GetNativeOverlay());
    EXPECT_EQ(s.BannerSize(), BannerSizes::SMART);
    EXPECT_EQ(TWSettings::BannerPosition(), BannerPositions::TOP);
    EXPECT_EQ(TWSettings::MRECPosition(), MRECPositions::BOTTOMLEFT);
    EXPECT_FALSE(TWSettings::IsChildDirected() || TWSettings::Logs() || TWSettings::Validation() ||
                 TWSettings::TestMode() || TWSettings::TestSuite());
    EXPECT_FALSE(TWSettings::UserSignature().has_value());
    // The platform is Google at this point, and with no Google set stored both getters return
    // nothing.
    EXPECT_FALSE(TWSettings::GetLevelPlayIDs() || TWSettings::GetAdMobIds());
}

TEST_F(TWSettingsTest, AdvertisementsSwitchComesFromTheGameKit) {
    EXPECT_FALSE(TWSettings::IsAdvertisementsEnabled());
    // The switch is asked of this callable on the call, so the answer changes without any settings
    // field being written.
    TWSettings::AdvertisementsEnabledSource = [] { return true; };
    EXPECT_TRUE(TWSettings::IsAdvertisementsEnabled());
}

// The log is not cleared in this test, so the error counts are running totals: 1 after the missing
// file, 2 after the damaged one.
TEST_F(TWSettingsTest, MissingOrDamagedAssetReportsOnceAndAccessorsStillWork) {
    engine::Resources::SetRoot(dataDir.string());
    // Drops any object already held, so the next Instance() call has to go to the asset.
    TWSettings::SetInstance(nullptr);
    // Five failed loads must leave a single error, so the failure is remembered between calls.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TWSettings::Instance(), nullptr);
    EXPECT_FALSE(TWSettings::Logs());
    EXPECT_FLOAT_EQ(TWSettings::GetAdDelay(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ZelvikGames/Tidewell/TWSettings"));

    // Writes at boot still land somewhere readable.
    TWSettings::SetPlatform(Platforms::Apple);
    // These writes are read back although no asset has loaded, and Instance() still returns null
    // afterwards, so they are held apart from what Instance() reports.
    TWSettings::SetLogs(true);
    EXPECT_EQ(TWSettings::Platform(), Platforms::Apple);
    EXPECT_TRUE(TWSettings::Logs());

    // The placement lookup keeps its warning.
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::MainMenu));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[TIDEWELL] TWSettings instance is null!"));

    // A damaged file is a new state: one more error, then quiet again.
    WriteAsset(dataDir, R"({"logs": "yes"})");
    // The text is well-formed JSON, but a string stands where a boolean belongs, and that rejects
    // the whole file.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TWSettings::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Once a good file appears it is loaded.
    WriteAsset(dataDir, R"({"logs": true, "platform": 2, "adCooldownTime": 15})");
    // There is no SetInstance(nullptr) before this call: a remembered failure must not keep a
    // changed file from being tried.
    ASSERT_NE(TWSettings::Instance(), nullptr);
    EXPECT_TRUE(TWSettings::Logs());
    // The file's 2 wins over the Apple value set while nothing was loaded.
    EXPECT_EQ(TWSettings::Platform(), Platforms::Amazon);
    EXPECT_FLOAT_EQ(TWSettings::Instance()->AdCooldownTime(), 15);
    EXPECT_FALSE(TWSettings::GetRewardedInterstitial());  // absent keys keep new-object values
}

TEST_F(TWSettingsTest, StoredIdSetFollowsThePlatform) {
    TWSettings& s = UseNewSettings();
    s.SetLevelPlayAdUnits_Google(LevelPlayIDs("g"));
    s.SetLevelPlayAdUnits_Apple(LevelPlayIDs("i"));
    s.SetLevelPlayAdUnits_Amazon(LevelPlayIDs("a"));
    s.SetAdmobIDs_Google(AdMobIDs("G"));
    s.SetAdmobIDs_Apple(AdMobIDs("I"));
    s.SetAdmobIDs_Amazon(AdMobIDs("A"));
    // A null key means no set is expected. UDP has no stored set of its own and gets nothing here,
    // whereas the test ids further down treat it like Google.
    const std::vector<std::tuple<Platforms, const char*, const char*>> cases = {
        {Platforms::Google, "g", "G"},
        {Platforms::Apple, "i", "I"},
        {Platforms::Amazon, "a", "A"},
        {Platforms::UDP, nullptr, nullptr},
        {static_cast<Platforms>(9), nullptr, nullptr},
    };
    for (const auto& [platform, lp, am] : cases) {
        TWSettings::SetPlatform(platform);
        auto l = TWSettings::GetLevelPlayIDs();
        auto a = TWSettings::GetAdMobIds();
        // Stops the test on a mismatch, so the dereferences below only happen when a set is
        // present.
        ASSERT_EQ(l.has_value(), lp != nullptr);
        ASSERT_EQ(a.has_value(), am != nullptr);
        if (lp) {
            EXPECT_EQ(l->AppKey, lp);
        }
        if (am) {
            EXPECT_EQ(a->AppId, am);
        }
    }
}

TEST_F(TWSettingsTest, PublishedTestIdsPerStore) {
    TWSettings& s = UseNewSettings();
    s.SetAdmobIDs_Google(AdMobIDs("google-app"));
    s.SetAdmobIDs_Apple(AdMobIDs("apple-app"));
    // Stored only to prove it is not used: the Amazon row below expects "google-app".
    s.SetAdmobIDs_Amazon(AdMobIDs("amazon-app"));

    // Rows are filled by position, so a new field must be added at the same place in each
    // initialiser. There is no separate AdMob MREC field because that unit must equal the banner
    // unit.
    struct Case {
        Platforms platform;
        const char *appKey, *banner, *mrec, *inter, *rewarded;
        const char *appId, *amBanner, *amInter, *amRewarded, *amAppOpen, *amRewInter, *amNative;
    };
    const char* p = "ca-app-pub-3940256099942544/";
    // The prefix becomes a std::string first, since two character pointers cannot be added.
    auto u = [&](const char* n) { return std::string(p) + n; };
    const Case google{Platforms::Google,  "85460dcd",         "thnfvcsog13bhn08",
                      "thnfvcsog13bhn08", "aeyqi3vqlv6o8sh9", "76yy3nay3ceui2a3",
                      "google-app",       "6300978111",       "1033173712",
                      "5224354917",       "9257395921",       "5354046379",
                      "2247696110"};
    // Only the platform differs in the two copies, which pins Amazon and UDP to Google's ids, app
    // id included.
    Case amazon = google;
    amazon.platform = Platforms::Amazon;
    Case udp = google;
    udp.platform = Platforms::UDP;
    const Case apple{Platforms::Apple,   "8545d445",         "iep3rxsyp9na3rw8", "thnfvcsog13bhn08",
                     "wmgt0712uuux8ju4", "qwouvdrkuwivay5q", "apple-app",        "2934735716",
                     "4411468910",       "1712485313",       "5575463023",       "6978759866",
                     "3986624511"};
    for (const Case& c : {google, amazon, udp, apple}) {
        SCOPED_TRACE(ZelvikGames::Shared::ToString(c.platform));
        TWSettings::SetPlatform(c.platform);
        auto lp = TWSettings::GetLevelPlayTestIds();
        ASSERT_TRUE(lp.has_value());
        EXPECT_EQ(lp->AppKey, c.appKey);
        // Both unit sets must be present and carry the same ids.
        for (const auto* units : {&lp->AdUnits_Primary, &lp->AdUnits_Secondary}) {
            ASSERT_TRUE(units->has_value());
            EXPECT_EQ((*units)->BannerId, c.banner);
            EXPECT_EQ((*units)->MrecId, c.mrec);
            EXPECT_EQ((*units)->InterstitialId, c.inter);
            EXPECT_EQ((*units)->RewardedId, c.rewarded);
        }
        auto am = TWSettings::GetAdMobTestIds();
        ASSERT_TRUE(am.has_value() && am->AdUnits.has_value());
        EXPECT_EQ(am->AppId, c.appId);  // Amazon and UDP builds use the Google app id
        EXPECT_EQ(am->AdUnits->BannerId, u(c.amBanner));
        EXPECT_EQ(am->AdUnits->MrecId, u(c.amBanner));
        EXPECT_EQ(am->AdUnits->InterstitialId, u(c.amInter));
        EXPECT_EQ(am->AdUnits->RewardedId, u(c.amRewarded));
        EXPECT_EQ(am->AdUnits->AppOpenId, u(c.amAppOpen));
        EXPECT_EQ(am->AdUnits->RewardedInterstitialId, u(c.amRewInter));
        EXPECT_EQ(am->AdUnits->NativeOverlayId, u(c.amNative));
    }
    TWSettings::SetPlatform(static_cast<Platforms>(4));
    EXPECT_FALSE(TWSettings::GetLevelPlayTestIds().has_value());
    EXPECT_FALSE(TWSettings::GetAdMobTestIds().has_value());
    // Nothing cleared the log, so this covers all four stores and the unknown platform. The stored
    // app ids are what keep it quiet, as the next test shows.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(TWSettingsTest, AdMobTestIdsWithoutAStoredAppIdWarnAndStillGiveTheUnits) {
    UseNewSettings();
    for (Platforms platform : {Platforms::Google, Platforms::Apple}) {
        // Cleared on each round so that the count of 1 belongs to one platform.
        log.Clear();
        TWSettings::SetPlatform(platform);
        auto am = TWSettings::GetAdMobTestIds();
        ASSERT_TRUE(am.has_value() && am->AdUnits.has_value());
        EXPECT_EQ(am->AppId, "");
        EXPECT_TRUE(am->AdUnits->InterstitialId.has_value());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

// The settings share the caller's Project instead of copying it: the list and the record added
// after SetProjectData are seen by the next lookup.
TEST_F(TWSettingsTest, ProjectDataIsKeptAsTheSameObject) {
    UseNewSettings();
    auto project = std::make_shared<Project>();
    TWSettings::SetProjectData(project);
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::MainMenu));  // absent list
    project->AdPlacements = std::vector<AdPlacement>{};
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::MainMenu));  // empty list
    // An absent or empty list is a normal state and logs nothing, unlike a missing settings
    // object.
    EXPECT_TRUE(log.Lines().empty());
    project->AdPlacements->push_back(Placement("MainMenu"));
    EXPECT_TRUE(TWSettings::GetPlacementDataByName(PlacementNames::MainMenu));

    TWSettings::SetProjectData(nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "[TIDEWELL] Project data is null. Please provide a valid project data."));
    EXPECT_TRUE(TWSettings::GetPlacementDataByName(PlacementNames::MainMenu));  // still the old one
}

TEST_F(TWSettingsTest, PlacementLookupIgnoresCaseAndTakesTheFirstMatch) {
    UseNewSettings();
    auto project = std::make_shared<Project>();
    // The nameless record must be stepped over. "levelselection" then matches LevelSelection
    // before the exact spelling is reached, so the result is the second record, disabled: neither
    // exact case nor the enabled flag gives a later record preference.
    project->AdPlacements = std::vector<AdPlacement>{
        Placement(std::nullopt), Placement("levelselection", false), Placement("LevelSelection"),
        Placement("Banner"), Placement("Default")};
    TWSettings::SetProjectData(project);

    auto found = TWSettings::GetPlacementDataByName(PlacementNames::LevelSelection);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->PlacementName, "levelselection");
    EXPECT_FALSE(found->IsEnabled);
    EXPECT_TRUE(TWSettings::GetPlacementDataByName(PlacementNames::Banner));
    EXPECT_TRUE(TWSettings::GetPlacementDataByName(PlacementNames::Default));
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(PlacementNames::PauseScreen));
    // The list holds a "Default" record, so this also shows that an unknown name does not fall
    // back to it.
    EXPECT_FALSE(TWSettings::GetPlacementDataByName(static_cast<PlacementNames>(99)));
}

TEST_F(TWSettingsTest, AssetMayCarryAProjectRecord) {
    engine::Resources::SetRoot(dataDir.string());
    WriteAsset(dataDir, R"({"projectData": {"AdPlacements": [
        {"IsEnabled": true, "PlacementName": "PauseScreen", "PlacementNetwork": 0}]}})");
    // Root and file have to be in place before this first call, because a loaded object is kept.
    // SetProjectData is not called, so the placement found below can only come from the asset.
    ASSERT_NE(TWSettings::Instance(), nullptr);
    auto found = TWSettings::GetPlacementDataByName(PlacementNames::PauseScreen);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->IsEnabled);
}
