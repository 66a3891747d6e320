/*
 * Checks how the shared records travel as JSON and how enumerators travel as names. A filled
 * sample project is written, compared with the exact expected text and read back, and small
 * hand-written texts then probe the backend reader one rule at a time. That reader ignores the
 * case of keys, while the plain reader used for error bodies does not. The enumeration tests cover
 * names, numbers without a name, and parsing with and without regard to case.
 */
#include <gtest/gtest.h>

#include "shared/shared_base_classes.h"
#include "shared/shared_utils.h"
#include "test_world.h"

using namespace ZelvikGames::Shared;
using engine::Json;

namespace {

class RecordsTest : public WorldTest {};

Project SampleProject() {
    // Only some members are filled, so that the written text shows set values, start values such
    // as false and 0, and absent texts side by side.
    Project p;
    p.ProjectConfig = ProjectConfig{};
    p.ProjectConfig->IsShowAdsEnabled = true;
    p.ProjectConfig->CampaignTypeToRunInProject = 2;
    AdPlacement placement;
    placement.IsEnabled = true;
    placement.PlacementName = "MainMenu";
    p.AdPlacements = std::vector{placement};
    AdConfig config;
    config.Platform = "Google";
    config.ConfigData = ConfigData{};
    // 45.5 is held exactly by a float, so it is written without stray digits and the text can be
    // compared as a whole.
    config.ConfigData->AdTimer = 45.5f;
    config.ConfigData->MRECPosition = 7;
    // This is text that happens to contain JSON. It is written as a string with its quotes
    // escaped, not as a nested object.
    config.ConfigData->RemoteConfig = R"({"GameplayAdInterval":30})";
    config.AdIds = AdIds{};
    config.AdIds->ISKey = "key-1";
    config.AdIds->AdmobRewardedInterid = "ri-1";
    p.AdConfigs = std::vector{config};
    // CampaignsData stays absent.
    return p;
}

}  // namespace

TEST_F(RecordsTest, FullProjectWritesEveryMemberInOrderAndReadsBack) {
    // The adjacent raw strings join into one text, so members must follow each other in exactly
    // this order, with absent ones written as null.
    const std::string expected =
        R"({"ProjectConfig":{"IsTestAdsEnabled":false,"IsShowAdsEnabled":true,)"
        R"("IsShowCrossPromoEnabled":false,"IsLogsEnabled":false,)"
        R"("IsUniversalCampaignPoolActive":false,"CampaignTypeToRunInProject":2},)"
        R"("AdPlacements":[{"IsEnabled":true,"PlacementName":"MainMenu","PlacementNetwork":0}],)"
        R"("AdConfigs":[{"Platform":"Google","ConfigData":{"AdTimer":45.5,"NetworkPriority":null,)"
        R"("BannerSize":0,"BannerPosition":0,"MRECPosition":7,)"
        R"("RemoteConfig":"{\"GameplayAdInterval\":30}"},)"
        R"("AdIds":{"ISKey":"key-1","ISBannerIdPrimary":null,"ISMrecIdPrimary":null,)"
        R"("ISInterstitialIdPrimary":null,"ISRewardedIdPrimary":null,"ISBannerIdSecondary":null,)"
        R"("ISMrecIdSecondary":null,"ISInterstitialIdSecondary":null,)"
        R"("ISRewardedIdSecondary":null,"AdmobAppId":null,"AdmobAppOpenid":null,)"
        R"("AdmobBannerId":null,"AdmobMrecid":null,"AdmobNativeid":null,)"
        R"("AdmobInterstitialid":null,"AdmobRewardedid":null,"AdmobRewardedInterid":"ri-1",)"
        R"("FacebookAppId":null,"GAGameKey":null,"GASecretKey":null,"GadsmeAPIKey":null,)"
        R"("TenjinSDKKey":null}}],"CampaignsData":null})";
    const std::string written = Json::Write(SampleProject());
    EXPECT_EQ(written, expected);

    Project back;
    ASSERT_TRUE(Json::ReadBackend(written, back));
    // Writing the project that was read and getting the same text shows that no member was lost or
    // changed, including those not checked one by one.
    EXPECT_EQ(Json::Write(back), expected);
    EXPECT_FALSE(back.CampaignsData.has_value());
    ASSERT_TRUE(back.AdConfigs && back.AdConfigs->at(0).ConfigData);
    EXPECT_FLOAT_EQ(back.AdConfigs->at(0).ConfigData->AdTimer, 45.5f);
}

// The backend reader: keys in any case, unknown keys ignored, absent and null members absent.
TEST_F(RecordsTest, BackendReaderCases) {
    struct Case {
        const char* name;
        const char* json;
        // Receives the project after reading. A fatal check inside it ends only this function, and
        // the loop goes on to the next case.
        std::function<void(const Project&)> check;
    };
    const std::vector<Case> cases = {
        {"lower-case keys", R"({"projectconfig":{"isshowadsenabled":true}})",
         [](const Project& p) {
             ASSERT_TRUE(p.ProjectConfig);
             EXPECT_TRUE(p.ProjectConfig->IsShowAdsEnabled);
             EXPECT_FALSE(p.ProjectConfig->IsTestAdsEnabled);
             EXPECT_FALSE(p.ProjectConfig->IsLogsEnabled);
             // Lists and records the text does not mention stay absent, which differs from being
             // present and empty.
             EXPECT_FALSE(p.AdPlacements || p.AdConfigs || p.CampaignsData);
         }},
        {"unknown keys everywhere",
         R"({"Extra":1,"AdPlacements":[{"placementname":"Banner","Whatever":[1,2]}],)"
         R"("CAMPAIGNSDATA":[{"projectId":7,"videoUrl":"v","more":{}}]})",
         [](const Project& p) {
             ASSERT_TRUE(p.AdPlacements && p.AdPlacements->size() == 1);
             EXPECT_EQ(p.AdPlacements->at(0).PlacementName, "Banner");
             ASSERT_TRUE(p.CampaignsData && p.CampaignsData->size() == 1);
             // The keys "projectId" and "videoUrl" match ProjectId and VideoURL although they
             // differ in case, and unknown neighbours, even nested ones, do no harm.
             EXPECT_EQ(p.CampaignsData->at(0).ProjectId, 7);
             EXPECT_EQ(p.CampaignsData->at(0).VideoURL, "v");
             EXPECT_FALSE(p.CampaignsData->at(0).ProjectName);
         }},
        {"empty list stays empty", R"({"CampaignsData":[]})",
         [](const Project& p) {
             ASSERT_TRUE(p.CampaignsData);
             EXPECT_TRUE(p.CampaignsData->empty());
         }},
        {"null list stays absent", R"({"CampaignsData":null,"ProjectConfig":null})",
         [](const Project& p) { EXPECT_FALSE(p.CampaignsData || p.ProjectConfig); }},
        {"none of the four keys", R"({"detail":"nothing here"})",
         [](const Project& p) {
             EXPECT_FALSE(p.ProjectConfig || p.AdPlacements || p.AdConfigs || p.CampaignsData);
         }},
        {"remote text is carried, not parsed",
         R"({"AdConfigs":[{"configdata":{"adtimer":45.5,"remoteconfig":"{not json"}}]})",
         [](const Project& p) {
             const auto& c = p.AdConfigs->at(0).ConfigData;
             ASSERT_TRUE(c);
             EXPECT_FLOAT_EQ(c->AdTimer, 45.5f);
             // The inner text is not valid JSON, yet it passes through unchanged, since the reader
             // treats it as an ordinary string.
             EXPECT_EQ(c->RemoteConfig, "{not json");
         }},
        {"wrong kind keeps the start value",
         R"({"ProjectConfig":{"IsShowAdsEnabled":"yes","IsLogsEnabled":true}})",
         [](const Project& p) {
             ASSERT_TRUE(p.ProjectConfig);
             // "yes" is not a boolean, so this flag stays false while its correct neighbour is
             // still taken; one wrong member does not spoil the record.
             EXPECT_FALSE(p.ProjectConfig->IsShowAdsEnabled);
             EXPECT_TRUE(p.ProjectConfig->IsLogsEnabled);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so values read earlier cannot make a later check pass.
        // Reading must succeed even for the case with a value of the wrong kind.
        Project p;
        ASSERT_TRUE(Json::ReadBackend(c.json, p));
        c.check(p);
    }
}

TEST_F(RecordsTest, AbsentTextIsWrittenAsNull) {
    CampaignData c;
    c.ProjectId = 3;
    c.ProjectName = "Sky";
    EXPECT_EQ(Json::Write(c),
              R"({"ProjectId":3,"ProjectName":"Sky","DownloadURL":null,"VideoURL":null})");
}

TEST_F(RecordsTest, ErrorBodyReadsWithExactCase) {
    ErrorResponse e;
    ASSERT_TRUE(Json::Read(R"({"detail":"Project not found"})", e));
    EXPECT_EQ(e.detail, "Project not found");
    ErrorResponse other;
    // The differently cased key counts as unknown here: reading succeeds, but the member stays
    // absent.
    ASSERT_TRUE(Json::Read(R"({"Detail":"x"})", other));
    EXPECT_FALSE(other.detail);
}

TEST_F(RecordsTest, EditorRecordsStartAsDescribed) {
    const ProjectMeta meta(12, "1.0");
    // The list is present but empty, so code that adds to it need not create it first.
    ASSERT_TRUE(meta.CheckList);
    EXPECT_TRUE(meta.CheckList->empty());
    EXPECT_FALSE(meta.AdCompleted);
    const AdComplete ad("Google", "Video", true);
    EXPECT_EQ(ad.SyncCounter, 0);
    ASSERT_TRUE(ad.FileName);
    EXPECT_TRUE(ad.FileName->empty());
}

TEST_F(RecordsTest, EnumerationNamesTravelAsText) {
    EXPECT_EQ(ToString(Platforms::UDP), "UDP");
    EXPECT_EQ(ToString(PlacementNames::NativeOverlay), "NativeOverlay");
    EXPECT_EQ(ToString(Networks::LEVELPLAY), "LEVELPLAY");
    // 40 has no enumerator, so the number itself becomes the text.
    EXPECT_EQ(ToString(static_cast<Brands>(40)), "40");
    EXPECT_EQ(ParseEnum<PlacementNames>("GameplayInterval"), PlacementNames::GameplayInterval);
    // Case matters unless the second argument is true; a name that does not match gives nullopt
    // and no substitute value.
    EXPECT_EQ(ParseEnum<PlacementNames>("mainmenu"), std::nullopt);
    EXPECT_EQ(ParseEnum<PlacementNames>("mainmenu", true), PlacementNames::MainMenu);
    // The numbers behind the names are fixed as well, so an enumerator moved or inserted ahead of
    // these shows up here.
    EXPECT_EQ(static_cast<int>(Brands::Graystitch), 13);
    EXPECT_EQ(static_cast<int>(ProjectCategory::Word), 16);
}

// The names are read from the enumerators, whatever value the first one has.
enum class FromOne : int32_t { One = 1, Two, Three };
// Verified while compiling: the table starts at the value 1, so the enumerator 1 belongs to the
// first of three names and 3 to the last.
static_assert(EnumNames<FromOne>::first == 1 && EnumNames<FromOne>::names.size() == 3);
static_assert(EnumNames<SharedUtils::SyncTypes>::names.back() == "Spotlight");

TEST_F(RecordsTest, EnumerationNamesAreTheEnumeratorsOwn) {
    EXPECT_EQ(EnumName(FromOne::One), "One");
    EXPECT_EQ(EnumName(FromOne::Three), "Three");
    // 0 and 4 lie just outside the range 1 to 3. EnumName answers them with empty text, whereas
    // ToString falls back to the number, also for negative values. The fixed underlying type makes
    // these casts valid.
    EXPECT_EQ(EnumName(static_cast<FromOne>(0)), "");
    EXPECT_EQ(EnumName(static_cast<FromOne>(4)), "");
    EXPECT_EQ(ToString(static_cast<FromOne>(-2)), "-2");
    EXPECT_EQ(ParseEnum<FromOne>("Two"), FromOne::Two);
    EXPECT_EQ(ParseEnum<FromOne>("three", true), FromOne::Three);
    // Text that names no enumerator is not turned into a value.
    EXPECT_EQ(ParseEnum<FromOne>("Zero"), std::nullopt);
}
