/*
 * Runs the KLWSettings singleton against settings assets written for each case and checks the
 * values its getters return, the lines it logs and what it copies outwards. UseAssetText puts a
 * text on disk and moves the resource root there; the first access to the settings afterwards
 * reads it. The loaded instance is shared static state, so a test that tries several texts has to
 * call ResetInstance between them. Two override calls push values on into the statics of
 * SharedUtils and TWSettings, which are checked next to the getters.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/io/files.h"
#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/settings/tw_settings.h"

using namespace ZelvikGames::Kilnworks::Settings;
using ZelvikGames::Shared::SharedUtils;

namespace {

class KLWSettingsTest : public WorldTest {
  protected:
    // An asset folder of our own holding `text` as the settings asset (nothing when null).
    void UseAssetText(const char* text) {
        // The folder lies below the test's own data directory, so the packaged asset is left
        // untouched.
        const auto root = dataDir / "assets";
        std::filesystem::create_directories(root / "ZelvikGames/Kilnworks");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before anything reads it. An empty text still creates a file, which is a different case
        // from null, where the folder exists without one.
        if (text) std::ofstream(root / "ZelvikGames/Kilnworks/KLWSettings.json") << text;
        // Moving the root does not refresh settings that are already loaded. In a loop,
        // ResetInstance must come first, or the getters would go on answering from the previous
        // text.
        engine::Resources::SetRoot(root.string());
    }
};

// The values expected when nothing could be taken from the asset. The caller must have set up the
// asset beforehand, because the first line here already triggers the load.
void ExpectNewInstanceValues() {
    const KLWSettings& s = KLWSettings::Instance();
    EXPECT_TRUE(KLWSettings::EnableFadeTransition());
    EXPECT_FLOAT_EQ(KLWSettings::GetFadeDuration(), 0.5f);
    EXPECT_FLOAT_EQ(KLWSettings::GetDefaultTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(KLWSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_TRUE(KLWSettings::GetLockLevels());
    EXPECT_TRUE(KLWSettings::GetLockPlayers());
    EXPECT_EQ(KLWSettings::GetPlayableLevels(), 10);
    EXPECT_EQ(KLWSettings::GetTotalPlayers(), 3);
    EXPECT_TRUE(s.AdPlacement.empty());
    // Absent links come in two forms: these two hold the text "Not Fetched", while the privacy
    // link below is an empty optional. Code that tests for a missing link has to handle both.
    EXPECT_EQ(KLWSettings::GetRateUsURL(), "Not Fetched");
    EXPECT_EQ(KLWSettings::GetMoreGamesURL(), "Not Fetched");
    EXPECT_EQ(KLWSettings::GetPrivacyURL(), std::nullopt);
    EXPECT_EQ(KLWSettings::GetProjectID(), 0);
    EXPECT_EQ(KLWSettings::GetSignature(), std::nullopt);
    EXPECT_EQ(KLWSettings::GetProjectStage(), Stage::TESTING);
    EXPECT_FALSE(KLWSettings::IsAdvertisementsEnabled());
    EXPECT_FALSE(KLWSettings::IsCrossPromoEnabled());
    // No identity for any store: an empty one.
    EXPECT_EQ(KLWSettings::GetProjectInfo().ProjectName, std::nullopt);
    EXPECT_EQ(KLWSettings::GetBrand(), ZelvikGames::Shared::Brands::Emberline);
    // Version and build code are joined by an underscore. Without an identity the version adds
    // nothing and the build code is 0, hence "_0"; the packaged Apple identity gives "1.0.0_9".
    EXPECT_EQ(KLWSettings::GetProjectVersionAndBundle(Platforms::Apple), "_0");
}

}  // namespace

// No asset text is set here, so the load goes to the packaged project.
TEST_F(KLWSettingsTest, PackagedSampleProjectLoads) {
    EXPECT_EQ(KLWSettings::GetProjectID(), 4107);
    EXPECT_EQ(KLWSettings::GetPlatform(), Platforms::Google);
    EXPECT_TRUE(KLWSettings::IsAdvertisementsEnabled());
    EXPECT_EQ(KLWSettings::GetBrand(), ZelvikGames::Shared::Brands::Lumbrook);
    EXPECT_EQ(KLWSettings::GetProjectVersionAndBundle(Platforms::Apple), "1.0.0_9");
    for (const auto p : {Platforms::Google, Platforms::Apple, Platforms::Amazon, Platforms::UDP})
        EXPECT_TRUE(KLWSettings::GetProjectInfoExplicit(p).BundleIdentifier) << static_cast<int>(p);
    // The lookup does not filter on Use: a switched-off placement is still found, and the caller
    // has to check the flag. A name without an entry gives an empty optional.
    ASSERT_TRUE(KLWSettings::GetPlacementByName(PlacementNames::NativeOverlay));
    EXPECT_FALSE(KLWSettings::GetPlacementByName(PlacementNames::NativeOverlay)->Use);
    EXPECT_FALSE(KLWSettings::GetPlacementByName(PlacementNames::Default));
    const auto logo = KLWSettings::GetBrandLogo();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 64);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);  // no field missing
    EXPECT_TRUE(KLWSettings::HasProjectID());

    KLWSettings::OverrideSharedData();
    EXPECT_EQ(SharedUtils::ProjectID, 4107);
    EXPECT_EQ(SharedUtils::Signature, *KLWSettings::GetSignature());
    EXPECT_EQ(SharedUtils::Category, ZelvikGames::Shared::ProjectCategory::Racing);
    EXPECT_EQ(TWSettings::Brand(), ZelvikGames::Shared::Brands::Lumbrook);
    // The signature has just been copied to the shared statics; no log line written so far may
    // contain it.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.message.find(*KLWSettings::GetSignature()), std::string::npos);
}

TEST_F(KLWSettingsTest, MissingOrDamagedAssetGivesDefaultsWithOneError) {
    // In order: no file, text that does not parse, a field of the wrong kind, and valid JSON whose
    // root is not an object.
    const char* texts[] = {nullptr, "{ not json", R"({"ProjectID":"seven"})", "[1,2]"};
    for (const char* text : texts) {
        SCOPED_TRACE(text ? text : "missing");
        KLWSettings::ResetInstance();
        log.Clear();
        UseAssetText(text);
        ExpectNewInstanceValues();
        // One more access after the many in the helper. The count of 1 below shows that a failed
        // load is reported once and not retried by each getter.
        KLWSettings::GetPlatform();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, KLWSettings::kAssetPath));
    }
}

TEST_F(KLWSettingsTest, UdpBuildWritesGoogleToSharedStaticsAndUdpToMediation) {
    // Changes the loaded instance in memory; the getters and the override below follow it without
    // a reload.
    KLWSettings::Instance().Platform = Platforms::UDP;
    KLWSettings::OverrideSharedData();
    EXPECT_EQ(SharedUtils::Platform, Platforms::Google);
    EXPECT_EQ(TWSettings::Platform(), Platforms::UDP);
    EXPECT_EQ(KLWSettings::GetRateUsURL(), "UPD RateUs");
    EXPECT_EQ(KLWSettings::GetMoreGamesURL(), std::nullopt);
    EXPECT_EQ(KLWSettings::GetPrivacyURL(), std::nullopt);
    // The UDP identity is used for brand and category.
    EXPECT_EQ(KLWSettings::GetProjectInfo().BundleIdentifier, "com.lumbrook.skyrunner.udp");

    // A number that matches no platform must not fail: identity and links come back empty, and the
    // brand still has a value.
    KLWSettings::Instance().Platform = static_cast<Platforms>(9);
    EXPECT_EQ(static_cast<int>(KLWSettings::GetBrand()), 3);
    EXPECT_EQ(KLWSettings::GetProjectInfo().BundleIdentifier, std::nullopt);
    EXPECT_EQ(KLWSettings::GetRateUsURL(), std::nullopt);
}

TEST_F(KLWSettingsTest, BackendSwitchesTurnBothLogSwitchesOffInOneCall) {
    KLWSettings::OverrideSharedData();
    // Both switches must be on at this point, otherwise finding them off after the next call would
    // prove nothing.
    ASSERT_TRUE(SharedUtils::EnableLogs);
    ASSERT_TRUE(TWSettings::Logs());
    KLWSettings::OverrideProjectSettings(false, false, false, false);
    EXPECT_FALSE(SharedUtils::EnableLogs);
    EXPECT_FALSE(SharedUtils::TestAds);
    EXPECT_FALSE(TWSettings::Logs());
    EXPECT_FALSE(KLWSettings::IsAdvertisementsEnabled());
    EXPECT_FALSE(KLWSettings::IsCrossPromoEnabled());
    // Switching back on reaches TWSettings as well, with no second OverrideSharedData call in
    // between.
    KLWSettings::OverrideProjectSettings(true, true, false, true);
    EXPECT_TRUE(SharedUtils::TestAds);
    EXPECT_TRUE(KLWSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(TWSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(TWSettings::Logs());
}

TEST_F(KLWSettingsTest, PlacementLookupGivesTheFirstOfTwins) {
    KLWSettings::OverridePlacements({AdPlacements(false, PlacementNames::Banner),
                                     AdPlacements(true, PlacementNames::Banner),
                                     AdPlacements(true, PlacementNames::MainMenu)});
    // The twins differ in Use, so the result shows which one was found: the first, with false,
    // although the second is switched on.
    EXPECT_EQ(KLWSettings::GetPlacementByName(PlacementNames::Banner),
              AdPlacements(false, PlacementNames::Banner));
    EXPECT_EQ(KLWSettings::GetPlacementByName(PlacementNames::LevelFailed), std::nullopt);
    KLWSettings::SetTotalPlayers(5);
    EXPECT_EQ(KLWSettings::GetTotalPlayers(), 5);
}

// Field by field: a field that is missing or of the wrong kind takes its default, with a line
// naming it, and the rest of the asset still counts.
TEST_F(KLWSettingsTest, DamagedFieldTakesItsDefaultAndTheRestLoads) {
    // Three values are of the wrong kind: "slow", "twelve" and the 7 in the list. Brand 11 sits
    // beside the bad BuildCode and must still be read.
    UseAssetText(R"({"ProjectID": 4107, "FadeDuration": "slow", "TotalPlayers": 5,
                     "ProjectData_Google": {"Brand": 11, "BuildCode": "twelve"},
                     "AdPlacement": [{"Use": true, "PlacementName": 2}, 7]})");
    EXPECT_EQ(KLWSettings::GetProjectID(), 4107);
    EXPECT_TRUE(KLWSettings::HasProjectID());
    EXPECT_FLOAT_EQ(KLWSettings::GetFadeDuration(), 0.5f);
    EXPECT_EQ(KLWSettings::GetTotalPlayers(), 5);
    EXPECT_EQ(KLWSettings::GetBrand(), ZelvikGames::Shared::Brands::Lumbrook);
    EXPECT_EQ(KLWSettings::GetProjectInfo().BuildCode, 0);
    // The bad element is dropped rather than replaced by a default, so one placement remains. The
    // log names it by its zero-based position in the asset, AdPlacement[1].
    EXPECT_EQ(KLWSettings::Instance().AdPlacement,
              std::vector<AdPlacements>{AdPlacements(true, PlacementNames::LevelSelection)});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    for (const char* field :
         {"field 'FadeDuration'", "field 'ProjectData_Google.BuildCode'", "field 'AdPlacement[1]'"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, field)) << field;
    // A missing field is a Warning, a field of the wrong kind an Error, so the many fields left
    // out of this text do not add to the count of 3.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "field 'GitURL' is missing"));
}

TEST_F(KLWSettingsTest, ProjectIdIsOnlyTrustedWhenTheAssetGaveANumber) {
    // Each text is paired with a part of the reason expected for it. Empty and cut-off texts count
    // as unreadable, just like a missing file; "[1]" parses but is no object. 1e20 is a JSON
    // number, yet beyond the 64-bit integer range, and is refused like the quoted "4107".
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "could not be read"},
        {"", "could not be read"},
        {R"({"ProjectID": 41)", "could not be read"},
        {"[1]", "is damaged"},
        {R"({"ProjectID": "4107"})", "ProjectID is not a number"},
        {R"({"ProjectID": 1e20})", "ProjectID is not a number"},
        {R"({"Platform": 0})", "ProjectID is missing"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text ? text : "missing");
        KLWSettings::ResetInstance();
        UseAssetText(text);
        EXPECT_FALSE(KLWSettings::HasProjectID());
        EXPECT_THAT(KLWSettings::ProjectIDProblem(), ::testing::HasSubstr(problem));
    }
    // The check asks whether a number was given, not whether it is plausible, so -1 passes.
    // GetProjectID alone could not tell, since it returns 0 when the load fails.
    KLWSettings::ResetInstance();
    UseAssetText(R"({"ProjectID": -1})");
    EXPECT_TRUE(KLWSettings::HasProjectID());
}

// A number the game cannot run with (a time scale of 0 never ends a race, a fade below 0) takes
// its default with a Warning naming the field and the default; the other settings still count.
TEST_F(KLWSettingsTest, OutOfRangeNumbersTakeTheirDefaultWithAWarning) {
    // Must be read before the loop: UseAssetText moves the root, and a later read would return the
    // altered asset of the previous case.
    const std::string packaged = *engine::Files::ReadText(
        engine::Resources::PathOf(std::string(KLWSettings::kAssetPath) + ".json"));
    struct Case {
        const char* field;
        const char* value;  // JSON text
        bool refused;
    };
    // The cases sit on both sides of each limit. A fade accepts 0 and 10 but not -1 or 1e30; time
    // scales must be above 0; at least 1 level is needed. 9223372036854775808 is 2^63, one more
    // than the largest signed 64-bit integer.
    const Case cases[] = {
        {"FadeDuration", "-1", true},
        {"FadeDuration", "1e30", true},
        {"FadeDuration", "0", false},
        {"FadeDuration", "10", false},
        {"DefaultTimeScale", "0", true},
        {"DefaultTimeScale", "-2", true},
        {"DefaultTimeScale", "9223372036854775808", true},
        {"DefaultTimeScale", "2", false},
        {"PauseTimeScale", "0", true},
        {"PauseTimeScale", "-0.01", true},
        {"PauseTimeScale", "1e19", true},
        {"PauseTimeScale", "0.5", false},
        {"PlayableLevels", "0", true},
        {"PlayableLevels", "-3", true},
        {"PlayableLevels", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        auto j = nlohmann::ordered_json::parse(packaged);
        // The value is parsed, not assigned as text; a JSON string would be a field of the wrong
        // kind and log an Error instead of the range Warning.
        j[c.field] = nlohmann::ordered_json::parse(c.value);
        KLWSettings::ResetInstance();
        log.Clear();
        UseAssetText(j.dump().c_str());
        // Constructed directly, without reading the asset, so it supplies the expected fallbacks.
        const KLWSettings defaults;
        // These getters have to run before the log is checked, since the first of them loads the
        // asset and writes the Warning.
        const double fadeDuration = KLWSettings::GetFadeDuration();
        const double defaultScale = KLWSettings::GetDefaultTimeScale();
        const double pauseScale = KLWSettings::GetPauseTimeScale();
        const double levels = KLWSettings::GetPlayableLevels();
        const std::map<std::string, std::pair<double, double>> read = {
            {"FadeDuration", {fadeDuration, defaults.FadeDuration}},
            {"DefaultTimeScale", {defaultScale, defaults.DefaultTimeScale}},
            {"PauseTimeScale", {pauseScale, defaults.PauseTimeScale}},
            {"PlayableLevels", {levels, defaults.PlayableLevels}},
        };
        // A field name added to the cases needs an entry in the map above, because at() throws for
        // an unknown key.
        const auto [value, fallback] = read.at(c.field);
        if (c.refused) {
            EXPECT_EQ(value, fallback);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string(c.field) + " of "));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "it takes its default"));
        } else {
            EXPECT_FLOAT_EQ(value, std::stod(c.value));
            // Zero Warnings also depends on the packaged asset having no field missing, which is
            // why the cases alter a full copy of it.
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }
        EXPECT_EQ(KLWSettings::GetProjectID(), 4107) << "the rest of the asset still counts";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}
