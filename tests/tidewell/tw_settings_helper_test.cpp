/*
 * Merges backend project records into the settings object and checks what lands in the settings,
 * the remote-config component, the analytics settings and the log. Records come either from JSON
 * text run through the backend reader or from entries built by hand, and go in through the two
 * static calls of the helper. Results are read back partly from the settings object and partly
 * through static getters, which follow whichever instance is installed at that moment. State that
 * steers a merge, such as the remote switch, the component or the platform, therefore has to be in
 * place before the call. Loops that merge once per case clear the log first, so lines and warnings
 * count for one case only.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/io/json_record.h"
#include "sdk/analytics_settings.h"
#include "shared/shared_utils.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tw_settings_fixture.h"

using namespace ZelvikGames::Tidewell;
using engine::LogLevel;
using ZelvikGames::Shared::AdConfig;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::Project;
using ZelvikGames::Shared::ProjectConfig;

namespace {

// A backend answer as it arrives: keys in any case, ids with stray blanks.
constexpr const char* kFullRecord = R"({
  "projectConfig": {"isTestAdsEnabled": true, "isLogsEnabled": false, "isShowAdsEnabled": true},
  "adPlacements": [{"isEnabled": true, "placementName": "MainMenu"}],
  "adConfigs": [
    {"platform": "Apple",
     "configData": {"adTimer": 99, "bannerSize": 1, "bannerPosition": 1, "mrecPosition": 1},
     "adIds": {"isKey": "apple-key", "admobAppId": "apple-admob", "gaGameKey": "ios-game",
               "gaSecretKey": "ios-secret"}},
    {"platform": "Google",
     "configData": {"adTimer": 45.5, "bannerSize": 3, "bannerPosition": 2, "mrecPosition": 6,
                    "remoteConfig": "{\"GameplayAdInterval\": 25}"},
     "adIds": {
       "ISKey": "  gkey \t", "ISBannerIdPrimary": "b1", "ISMrecIdPrimary": "m1",
       "ISInterstitialIdPrimary": "i1", "ISRewardedIdPrimary": "r1",
       "ISBannerIdSecondary": "b2", "ISMrecIdSecondary": "m2",
       "ISInterstitialIdSecondary": "i2", "ISRewardedIdSecondary": "r2",
       "AdmobAppId": " ca-app~1 ", "AdmobAppOpenid": "ao", "AdmobBannerId": "ab",
       "AdmobMrecid": "am", "AdmobNativeid": "an", "AdmobInterstitialid": "ai",
       "AdmobRewardedid": "ar", "AdmobRewardedInterid": "ari",
       "FacebookAppId": "fb", "GAGameKey": " android-game ", "GASecretKey": "android-secret",
       "GadsmeAPIKey": "gd", "TenjinSDKKey": "tj"}}
  ]
})";

// A failed parse is recorded but does not stop the test, since the fatal ASSERT macros cannot be
// used in a function that returns a value. Callers get whatever was filled in and must check
// optional members before going through them.
Project ReadProject(const char* text) {
    Project p;
    EXPECT_TRUE(engine::Json::ReadBackend(text, p).ok);
    return p;
}

// Installs a new settings object with recognisable packaged ids for three stores, so a test can
// tell a merged value from one left alone. The reference s stays bound to that first object: a
// test that calls UseNewSettings again must read from the new instance instead.
class MergeTest : public TWSettingsTest {
  protected:
    MergeTest() : s(UseNewSettings()) {
        // Packaged values the merge must replace or keep.
        LevelPlayIDs packaged("packaged");
        // The secondary units have to exist before the next line writes through them. Their
        // rewarded id is the value that an empty backend record must wipe out.
        packaged.AdUnits_Secondary = LevelPlayAdUnits{};
        packaged.AdUnits_Secondary->RewardedId = "packaged-rewarded";
        s.SetLevelPlayAdUnits_Google(packaged);
        s.SetLevelPlayAdUnits_Amazon(packaged);
        s.SetLevelPlayAdUnits_Apple(packaged);
    }
    // Builds one backend entry. An emplaced member with default contents counts as present and is
    // merged, while a member left out makes the merge skip the entry. Write through ConfigData or
    // AdIds only when the matching flag was true.
    static AdConfig Config(std::optional<std::string> platform, bool withData = true,
                           bool withIds = true) {
        AdConfig c;
        c.Platform = std::move(platform);
        if (withData) c.ConfigData.emplace();
        if (withIds) c.AdIds.emplace();
        return c;
    }
    TWSettings& s;
};

}  // namespace

TEST_F(MergeTest, FullBackendRecordForAGoogleBuild) {
    // The text is handed over during SetMediationData, so both the switch and the component must
    // be there before that call.
    s.SetRemoteConfig(true);
    auto* remote = engine::GameObject::Create("Tidewell")->AddComponent<TW_RemoteConfig>();
    const Project project = ReadProject(kFullRecord);

    TWSettingsHelper::OverrideProjectData(project.ProjectConfig);
    TWSettingsHelper::SetMediationData(project.AdConfigs);

    EXPECT_TRUE(TWSettings::TestMode());
    EXPECT_FALSE(TWSettings::Logs());

    const auto& g = s.LevelPlayAdUnits_Google();
    // Fatal on purpose: the checks below dereference these optionals.
    ASSERT_TRUE(g && g->AdUnits_Primary && g->AdUnits_Secondary);
    // The record holds this key with blanks and a tab around it, so the match shows that ids are
    // trimmed at both ends.
    EXPECT_EQ(g->AppKey, "gkey");
    EXPECT_EQ(g->AdUnits_Primary->BannerId, "b1");
    EXPECT_EQ(g->AdUnits_Primary->MrecId, "m1");
    EXPECT_EQ(g->AdUnits_Primary->InterstitialId, "i1");
    EXPECT_EQ(g->AdUnits_Primary->RewardedId, "r1");
    EXPECT_EQ(g->AdUnits_Secondary->BannerId, "b2");
    EXPECT_EQ(g->AdUnits_Secondary->MrecId, "m2");
    EXPECT_EQ(g->AdUnits_Secondary->InterstitialId, "i2");
    EXPECT_EQ(g->AdUnits_Secondary->RewardedId, "r2");

    const auto& a = s.AdmobIDs_Google();
    ASSERT_TRUE(a && a->AdUnits);
    EXPECT_EQ(a->AppId, "ca-app~1");
    EXPECT_EQ(a->AdUnits->AppOpenId, "ao");
    EXPECT_EQ(a->AdUnits->BannerId, "ab");
    EXPECT_EQ(a->AdUnits->MrecId, "am");
    EXPECT_EQ(a->AdUnits->NativeOverlayId, "an");
    EXPECT_EQ(a->AdUnits->InterstitialId, "ai");
    EXPECT_EQ(a->AdUnits->RewardedId, "ar");
    EXPECT_EQ(a->AdUnits->RewardedInterstitialId, "ari");

    ASSERT_TRUE(s.GameAnalyticsIDs_Google());
    EXPECT_EQ(s.GameAnalyticsIDs_Google()->GameKey, "android-game");
    EXPECT_EQ(s.GameAnalyticsIDs_Google()->SecretKey, "android-secret");

    // The Apple entry replaced the Apple sets only; layout and cooldown come from Google.
    EXPECT_EQ(s.LevelPlayAdUnits_Apple()->AppKey, "apple-key");
    EXPECT_EQ(s.AdmobIDs_Apple()->AppId, "apple-admob");
    EXPECT_EQ(s.LevelPlayAdUnits_Amazon()->AppKey, "packaged");
    // The Apple entry comes first in the list with a timer of 99; 45.5 shows that it did not reach
    // the cooldown.
    EXPECT_FLOAT_EQ(s.AdCooldownTime(), 45.5f);
    EXPECT_EQ(s.BannerSize(), BannerSizes::BANNER);
    EXPECT_EQ(TWSettings::BannerPosition(), BannerPositions::BOTTOM);
    EXPECT_EQ(TWSettings::MRECPosition(), MRECPositions::CENTER);  // the backend counts from 0

    // The analytics service got its keys by list position.
    const auto& ga = sdk::analytics::Settings::Get();
    // Position 0 is Google, 1 is Apple and 2 is Amazon. Google and Amazon are both listed as
    // Android, so only the position tells them apart. With no Amazon entry in this record, slot 2
    // exists but its key stays empty.
    ASSERT_EQ(ga.PlatformCount(), 3u);
    EXPECT_EQ(ga.Platforms()[0].platform, sdk::analytics::TargetPlatform::Android);
    EXPECT_EQ(ga.Platforms()[1].platform, sdk::analytics::TargetPlatform::iPhone);
    EXPECT_EQ(ga.Platforms()[2].platform, sdk::analytics::TargetPlatform::Android);
    EXPECT_EQ(ga.GetGameKey(0), "android-game");
    EXPECT_EQ(ga.GetSecretKey(0), "android-secret");
    EXPECT_EQ(ga.GetGameKey(1), "ios-game");
    EXPECT_EQ(ga.GetSecretKey(1), "ios-secret");
    EXPECT_EQ(ga.GetGameKey(2), "");
    EXPECT_TRUE(ga.UseBuildNumberAsVersion());

    // The text names only the interval, so 25 comes from the record and the threshold of 180 does
    // not.
    EXPECT_FLOAT_EQ(remote->Data().GameplayAdInterval, 25);
    EXPECT_FLOAT_EQ(remote->Data().idleThreshold, 180);
    // This line is expected although the same record switched logs off.
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[TIDEWELL] Remote config data updated with: "
                             "{\"GameplayAdInterval\": 25}"));
    // Both secret keys in the record contain the word searched for, so a line that printed either
    // would fail here. Test values for secrets need to keep that word.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("secret"), std::string::npos);
}

TEST_F(MergeTest, RecordWithAbsentMembers) {
    // Null entries in the lists are dropped by the reader; absent ids become empty texts and
    // never fall back to the packaged ones.
    const Project project = ReadProject(R"({"AdConfigs": [null,
        {"Platform": "Google", "ConfigData": {}, "AdIds": {}}], "AdPlacements": [null]})");
    ASSERT_TRUE(project.AdConfigs);
    TWSettingsHelper::OverrideProjectData(project.ProjectConfig);  // absent: nothing
    // Empty objects for the config data and ids still count as present, so this entry is merged
    // rather than skipped.
    TWSettingsHelper::SetMediationData(project.AdConfigs);

    const auto& g = s.LevelPlayAdUnits_Google();
    ASSERT_TRUE(g && g->AdUnits_Primary && g->AdUnits_Secondary);
    EXPECT_EQ(g->AppKey, "");
    EXPECT_EQ(g->AdUnits_Secondary->RewardedId, "");
    EXPECT_EQ(s.AdmobIDs_Google()->AdUnits->NativeOverlayId, "");
    EXPECT_EQ(s.GameAnalyticsIDs_Google()->SecretKey, "");
    // A missing timer is merged as 0 and replaces the new-object value of 60.
    EXPECT_FLOAT_EQ(s.AdCooldownTime(), 0);
    EXPECT_EQ(static_cast<int>(s.BannerSize()), 0);  // not set
    EXPECT_EQ(static_cast<int>(TWSettings::BannerPosition()), 0);
    // A missing position reads as 0, which for the MREC means TOP, whereas for the banner size and
    // position 0 means not set. None of these raises a warning.
    EXPECT_EQ(TWSettings::MRECPosition(), MRECPositions::TOP);
    EXPECT_FALSE(TWSettings::TestMode());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The settings object is shared by the cases, so a value that slipped in from one entry would fail
// the later cases too.
TEST_F(MergeTest, EntriesThatAreSkipped) {
    struct Case {
        const char* what;
        AdConfig config;
        // Null means the entry must be passed over without any log line; the level is then not
        // looked at.
        const char* line;  // expected log line, if any
        LogLevel level;
    };
    std::vector<Case> cases = {
        {"lower-case store", Config("google"), nullptr, LogLevel::Info},
        {"UDP", Config("UDP"), nullptr, LogLevel::Info},
        {"no store", Config(std::nullopt), nullptr, LogLevel::Info},
        {"no config data", Config("Google", false),
         "[TIDEWELL] Config Data does not exist for platform (Google)", LogLevel::Info},
        {"no ids", Config("Google", true, false),
         "[TIDEWELL] Config or AdIds is null \u2014 skipping platform config", LogLevel::Warning},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // Gives the entry a timer of 5 where it has config data, so a wrongly merged entry would
        // show as 5 instead of 60. The casts to void give both branches the same type.
        c.config.ConfigData ? (void)(c.config.ConfigData->AdTimer = 5) : (void)0;
        TWSettingsHelper::SetMediationData(std::vector<AdConfig>{c.config});
        EXPECT_EQ(s.LevelPlayAdUnits_Google()->AppKey, "packaged");
        EXPECT_FLOAT_EQ(s.AdCooldownTime(), 60);
        EXPECT_EQ(sdk::analytics::Settings::Get().PlatformCount(), 0u);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.level, c.line));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
    // An absent or empty list changes nothing either.
    TWSettingsHelper::SetMediationData(std::nullopt);
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{});
    TWSettings::SetMediationDataConfig();
    EXPECT_EQ(s.LevelPlayAdUnits_Google()->AppKey, "packaged");
}

// Entries are applied in list order, for ids and config data alike: "first" and 10 give way to
// "second" and 20.
TEST_F(MergeTest, LaterEntryForOneStoreWins) {
    AdConfig first = Config("Google");
    first.AdIds->ISKey = "first";
    first.ConfigData->AdTimer = 10;
    AdConfig second = Config("Google");
    second.AdIds->ISKey = "second";
    second.ConfigData->AdTimer = 20;
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{first, second});
    EXPECT_EQ(s.LevelPlayAdUnits_Google()->AppKey, "second");
    EXPECT_FLOAT_EQ(s.AdCooldownTime(), 20);
}

// Accepted are sizes 0 to 4, banner positions 0 to 2 and MREC positions 0 to 6, the last stored
// one higher. Each field is judged alone and warns once when refused: 2, 2, INT32_MAX stores both
// banner values, keeps MREC 5 and gives one warning. INT32_MAX also requires the range check to
// come before the addition of one, which would overflow.
TEST_F(MergeTest, LayoutValuesAreRangeChecked) {
    struct Case {
        int size, position, mrec;
        int storedSize, storedPosition, storedMrec;
        int warnings;
    };
    const std::vector<Case> cases = {
        {4, 1, 0, 4, 1, 1, 0},  // MREC 0 is TOP
        {0, 0, 6, 0, 0, 7, 0},  // 0: not set; MREC 6 is CENTER
        {5, 3, 7, 4, 1, 5, 3},  // past the last member: the asset's values stay
        {-1, -2, -1, 4, 1, 5, 3}, {2, 2, INT32_MAX, 2, 2, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.position) + "/" +
                     std::to_string(c.mrec));
        // Refused values must fall back to the starting ones, 4, 1 and 5, so each case needs an
        // object the previous case has not changed. From here on s is not the installed instance.
        UseNewSettings();  // SMART, TOP, BOTTOMLEFT
        TWSettings& fresh = *TWSettings::Instance();
        log.Clear();
        AdConfig config = Config("Google");
        config.ConfigData->BannerSize = c.size;
        config.ConfigData->BannerPosition = c.position;
        config.ConfigData->MRECPosition = c.mrec;
        TWSettingsHelper::SetMediationData(std::vector<AdConfig>{config});
        EXPECT_EQ(static_cast<int>(fresh.BannerSize()), c.storedSize);
        EXPECT_EQ(static_cast<int>(TWSettings::BannerPosition()), c.storedPosition);
        EXPECT_EQ(static_cast<int>(TWSettings::MRECPosition()), c.storedMrec);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

// Ids are stored for whichever store an entry names, but layout and cooldown are taken only from
// the entry for the platform set here. Apple's timer of 5 and position of 2 must therefore leave
// 60 and TOP in place.
TEST_F(MergeTest, OtherStoreLeavesLayoutAndCooldownAlone) {
    TWSettings::SetPlatform(Platforms::Google);
    AdConfig apple = Config("Apple");
    apple.AdIds->ISKey = "apple";
    apple.ConfigData->AdTimer = 5;
    apple.ConfigData->BannerPosition = 2;
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{apple});
    EXPECT_EQ(s.LevelPlayAdUnits_Apple()->AppKey, "apple");
    EXPECT_FLOAT_EQ(s.AdCooldownTime(), 60);
    EXPECT_EQ(TWSettings::BannerPosition(), BannerPositions::TOP);
}

// Being handed over and yielding data are separate outcomes. Empty text and a JSON null are handed
// over but leave the component without data; malformed text counts as data, keeps the interval of
// 40 and warns once.
TEST_F(MergeTest, RemoteTextHandOver) {
    struct Case {
        const char* what;
        bool switchOn;
        bool component;
        std::optional<std::string> text;
        bool expectData;
        float interval;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"json", true, true, R"({"gameplayAdInterval": 30})", true, 30, 0},
        {"empty object", true, true, "{}", true, 40, 0},
        {"empty text", true, true, "", false, 40, 0},
        {"json null", true, true, "null", false, 40, 0},
        {"not json", true, true, "{oops", true, 40, 1},
        {"absent text", true, true, std::nullopt, false, 40, 0},
        {"switch off", false, true, R"({"GameplayAdInterval": 30})", false, 40, 0},
        {"no component", true, false, R"({"GameplayAdInterval": 30})", false, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseNewSettings().SetRemoteConfig(c.switchOn);
        engine::GameObject* go = engine::GameObject::Create("Tidewell");
        // The object exists in either case, so the last row tests an object without the component.
        // Its expected data and interval are not checked.
        TW_RemoteConfig* remote = c.component ? go->AddComponent<TW_RemoteConfig>() : nullptr;
        log.Clear();
        AdConfig config = Config("Google");
        config.ConfigData->RemoteConfig = c.text;
        TWSettingsHelper::SetMediationData(std::vector<AdConfig>{config});
        if (remote) {
            EXPECT_EQ(remote->HasData(), c.expectData);
            EXPECT_FLOAT_EQ(remote->Data().GameplayAdInterval, c.interval);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        // Tests that the text is present, not that it is non-empty, so the log line is expected
        // even for empty or malformed text.
        const bool handedOver = c.switchOn && c.component && c.text;
        EXPECT_EQ(log.Contains(LogLevel::Info, "Remote config data updated with: "), handedOver);
        // A component left over from this case could receive the next case's text, and the row
        // without a component would then find one. The frame is run before the next object is
        // created.
        engine::Destroy(go);
        RunFrames(1);
    }
}

TEST_F(MergeTest, RemoteTextWithControlCharactersStaysOnOneLine) {
    s.SetRemoteConfig(true);
    engine::GameObject::Create("Tidewell")->AddComponent<TW_RemoteConfig>();
    AdConfig config = Config("Google");
    // The line break here is a real character after the JSON. Logged as it stands, the rest would
    // look like a separate log line with the usual prefix.
    config.ConfigData->RemoteConfig = "{\"idleThreshold\": 10}\n[TIDEWELL] forged";
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{config});
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos);
}

TEST_F(MergeTest, AnalyticsPlatformListOfThreeOrMoreIsKept) {
    auto& ga = sdk::analytics::Settings::Get();
    using sdk::analytics::TargetPlatform;
    // Four entries with iPhone at positions 0 and 2, where the merge's own list has Android, so a
    // rebuilt list would be noticed.
    for (auto p : {TargetPlatform::iPhone, TargetPlatform::iPhone, TargetPlatform::iPhone,
                   TargetPlatform::Android})
        ga.AddPlatform(p);
    AdConfig amazon = Config("Amazon");
    amazon.AdIds->GAGameKey = "k";
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{amazon});
    ASSERT_EQ(ga.PlatformCount(), 4u);
    EXPECT_EQ(ga.Platforms()[0].platform, TargetPlatform::iPhone);
    // The Amazon key goes to position 2 even though that entry is an iPhone one: the slot is
    // chosen by index, not by platform.
    EXPECT_EQ(ga.GetGameKey(2), "k");

    // Two entries or fewer are replaced by the three store positions.
    ga.Reset();
    ga.AddPlatform(TargetPlatform::iPhone);
    TWSettingsHelper::SetMediationData(std::vector<AdConfig>{amazon});
    ASSERT_EQ(ga.PlatformCount(), 3u);
    // The lone iPhone entry is gone from position 0, so a short list is rebuilt rather than filled
    // up at the end.
    EXPECT_EQ(ga.Platforms()[0].platform, TargetPlatform::Android);
}

TEST_F(MergeTest, ProjectSwitches) {
    ProjectConfig config;
    config.IsTestAdsEnabled = true;
    config.IsLogsEnabled = true;
    TWSettingsHelper::OverrideProjectData(config);
    EXPECT_TRUE(TWSettings::TestMode());
    EXPECT_TRUE(TWSettings::Logs());
    // An absent project config keeps the switches as they were, while a present one holding false,
    // as below, turns them off.
    TWSettingsHelper::OverrideProjectData(std::nullopt);
    EXPECT_TRUE(TWSettings::TestMode());
    config.IsTestAdsEnabled = false;
    config.IsLogsEnabled = false;
    TWSettingsHelper::OverrideProjectData(config);
    EXPECT_FALSE(TWSettings::TestMode() || TWSettings::Logs());
}
