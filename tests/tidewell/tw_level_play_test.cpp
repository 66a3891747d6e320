/*
 * Exercises the LEVELPLAY adapter against a scripted mediation library, from its start through
 * loading, showing, hiding and destroying ads. The fixture stores an app key and two sets of unit
 * ids, and the tests then read the collected reports, the log, the library's journal and the boxes
 * or panels on the screen. Privacy data has to reach the library before its start, so several
 * tests compare positions in the journal and not just its contents. Answers to starts and loads
 * arrive during Settle, while refusals and most state changes are visible as soon as the call
 * returns. Clearing the journal, log or reports between steps marks which step an expectation
 * belongs to.
 */
#include "tidewell/networks/tw_level_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "adapter_fixture.h"
#include "sdk/ad_stand_in.h"
#include "sdk/mediation_client.h"
#include "tidewell/networks/tw_adapter_support.h"
#include "tidewell_probe.h"

using engine::LogLevel;
using sdk::mediation::Client;
using ZelvikGames::Shared::Networks;
using namespace adapter_test;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Gives the adapter a full set of ids. Tests for missing ids or test mode change the settings
// before they call Initialize.
class LevelPlayTest : public NetworkAdapterTest<TW_LevelPlay> {
  protected:
    LevelPlayTest()
        : NetworkAdapterTest(Networks::LEVELPLAY, [](TWSettings& settings) {
              LevelPlayIDs ids("lp-app-key");
              ids.AdUnits_Primary =
                  LevelPlayAdUnits{"lp-banner", "lp-mrec", "lp-inter", "lp-rewarded"};
              // Only the interstitial of the second record has a real id, since
              // InterstitialSecondary is the one format served from it. If another field of this
              // record were read, "unused" would turn up in a unit id.
              ids.AdUnits_Secondary = LevelPlayAdUnits{"unused", "unused", "lp-inter-2", "unused"};
              settings.SetLevelPlayAdUnits_Google(ids);
          }) {}

    Pairs MetaData() const { return Client::MetaData(); }
};

// The pairs are compared as a whole vector, so their order and exact spelling count. This list has
// 16 pairs and the other 14: the self-certified SDK and content rating pairs are sent only for
// child-directed use. The device id and child-directed pairs also swap places between the two
// lists, so one cannot be derived from the other by changing values alone.
const Pairs kChildDirected = {
    {"do_not_sell", "True"},
    {"Meta_IS_CacheFlag", "ALL"},
    {"is_deviceid_optout", "true"},
    {"is_child_directed", "true"},
    {"Google_Family_Self_Certified_SDKS", "true"},
    {"AppLovin_AgeRestrictedUser", "true"},
    {"AdMob_TFCD", "true"},
    {"AdMob_TFUA", "true"},
    {"AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G"},
    {"DT_IsChild", "true"},
    {"DT_COPPA", "true"},
    {"InMobi_AgeRestricted", "true"},
    {"Mintegral_COPPA", "true"},
    {"Pangle_COPPA", "1"},
    {"EngineAds_COPPA", "true"},
    {"Yandex_COPPA", "true"},
};
const Pairs kNotChildDirected = {
    {"do_not_sell", "True"},
    {"Meta_IS_CacheFlag", "ALL"},
    {"is_child_directed", "false"},
    {"is_deviceid_optout", "false"},
    {"AppLovin_AgeRestrictedUser", "false"},
    {"AdMob_TFCD", "false"},
    {"AdMob_TFUA", "false"},
    {"DT_IsChild", "false"},
    {"DT_COPPA", "false"},
    {"InMobi_AgeRestricted", "false"},
    {"Mintegral_COPPA", "false"},
    {"Pangle_COPPA", "0"},
    {"EngineAds_COPPA", "false"},
    {"Yandex_COPPA", "false"},
};

}  // namespace

// Starts a new adapter for each value of the child-directed setting, after resetting the library
// so that pairs and calls from the first pass do not carry over.
TEST_F(LevelPlayTest, StartSendsPrivacyPairsInOrderThenStartsAndTurnsOnPauseGame) {
    for (const bool childDirected : {false, true}) {
        Client::Reset();
        reports.clear();
        TWSettings::SetChildDirected(childDirected);
        auto* fresh = managerObject->AddComponent<TW_LevelPlay>();
        fresh->SetNetwork(Networks::LEVELPLAY);
        fresh->Initialize(OnStart());
        // The pairs and the consent flag go before the start; consent is not given here.
        EXPECT_EQ(MetaData(), childDirected ? kChildDirected : kNotChildDirected);
        EXPECT_FALSE(Client::Consent());
        const auto calls = Client::journal().Calls();
        ASSERT_GE(calls.size(), 2u);
        // The start is the last call but one, and pause-game follows it. Everything sent for
        // privacy therefore comes earlier in the journal.
        EXPECT_EQ(calls[calls.size() - 2], "Init");
        EXPECT_EQ(calls.back(), "SetPauseGame");
        EXPECT_TRUE(Client::PauseGame());
        EXPECT_TRUE(reports.empty());  // never inside the call
        Settle();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(Last().success);
        EXPECT_EQ(Last().message,
                  "[LEVELPLAY] Initialization successful using app key: lp-app-key.");
        // calls was copied before Settle, and later entries are added at the end, so size - 2
        // still points at the Init entry.
        EXPECT_EQ(Client::journal().Entries()[calls.size() - 2].args["appKey"], "lp-app-key");
    }
    // Pause-game is recorded only: the game's time runs on.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Test mode changes three things: the integration is validated before anything else, the
// test-suite pair goes first, and the library's test ids take the place of the configured app key.
TEST_F(LevelPlayTest, TestModeValidatesUsesTestIdsAndLaunchesTheSuiteAfterStart) {
    TWSettings::SetTestMode(true);
    TWSettings::SetTestSuite(true);
    adapter->Initialize(OnStart());
    const auto calls = Client::journal().Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ValidateIntegration");
    EXPECT_EQ(MetaData().front(), (std::pair<std::string, std::string>{"is_test_suite", "enable"}));
    // The suite may open only once the library has started, so there is no launch before Settle
    // and exactly one after it.
    EXPECT_EQ(Client::journal().Count("LaunchTestSuite"), 0u);
    Settle();
    EXPECT_EQ(Client::journal().Count("LaunchTestSuite"), 1u);
    const auto testIds = TWSettings::GetLevelPlayTestIds();
    // Both the record and its key are optional. Stopping here keeps the message comparison from
    // reading an empty value.
    ASSERT_TRUE(testIds && testIds->AppKey);
    EXPECT_EQ(Last().message,
              "[LEVELPLAY] Initialization successful using app key: " + *testIds->AppKey + ".");
}

TEST_F(LevelPlayTest, StartAnswersEveryCallOnceFailuresIncluded) {
    // Two starts in flight: each gets one answer, the second as already initialized.
    adapter->Initialize(OnStart());
    adapter->Initialize(OnStart());
    Settle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message,
              "[LEVELPLAY] Initialization successful using app key: lp-app-key.");
    EXPECT_TRUE(reports[1].success);
    EXPECT_EQ(reports[1].message, "LEVELPLAY is already initialized.");
    // Started: answered before the call returns.
    adapter->Initialize(OnStart());
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].message, "LEVELPLAY is already initialized.");
    Settle();
    // Settling again brings nothing more, so the answer given inside the call was not followed by
    // a second one from the library.
    EXPECT_EQ(reports.size(), 3u);
}

// A failed start leaves the adapter free to start again. The script has one failing entry, so the
// second start reaches the library and succeeds.
TEST_F(LevelPlayTest, FailedStartReportsCodeAndMessageAndALaterStartTriesAgain) {
    sdk::StandInConfig::Get().LoadText(
        R"({"mediation": {"scripts": {"start": [{"fail": true, "code": 508, "message": "bad key"}]}}})",
        "test");
    adapter->Initialize(OnStart());
    Settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_EQ(reports[0].message,
              "[LEVELPLAY] Initialization failed using app key: lp-app-key - bad key (508)");
    EXPECT_FALSE(adapter->IsInitialized());
    adapter->Initialize(OnStart());
    Settle();
    ASSERT_EQ(reports.size(), 2u);  // the first call's handlers are gone
    EXPECT_TRUE(reports[1].success);
    // Two Init calls show that the second attempt really went to the library and was not answered
    // from remembered state.
    EXPECT_EQ(Client::journal().Count("Init"), 2u);
}

// Covers two degrees of missing ids: no record at all, which refuses the start itself, and a
// record with only an app key, which starts but refuses each load.
TEST_F(LevelPlayTest, NoIdsRefuseTheStartAndTheLoadsWithoutCallingTheLibrary) {
    settings->SetLevelPlayAdUnits_Google(std::nullopt);
    adapter->Initialize(OnStart());
    // The refusal is given inside the call; there is no library answer to wait for.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].success);
    EXPECT_EQ(reports[0].code, AdResultCode::NoIds);
    EXPECT_EQ(Client::journal().Count("Init"), 0u);
    adapter->RequestAd(AdType::Interstitial, OnLoad());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].code, AdResultCode::NoIds);
    EXPECT_EQ(Client::journal().Count("Create"), 0u);
    // A refused request does not touch the state, so the type still reads NotLoaded and not
    // Failed.
    EXPECT_EQ(adapter->GetAdState(AdType::Interstitial), AdState::NotLoaded);

    // Ids without the unit records: each request refused once, nothing dereferenced.
    std::optional<LevelPlayIDs> keyOnly(std::in_place);
    keyOnly->AppKey = "key-only";
    settings->SetLevelPlayAdUnits_Google(std::move(keyOnly));
    reports.clear();
    adapter->Initialize(OnStart());
    Settle();
    for (AdType type : adapter->SupportedAdTypes()) adapter->RequestAd(type, OnLoad());
    // One report for the start plus one for each supported type, so index 0 is skipped in the
    // check for NoIds.
    ASSERT_EQ(reports.size(), 1u + adapter->SupportedAdTypes().size());
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_EQ(reports[i].code, AdResultCode::NoIds);
    // With no ad object created, the availability test answers false and does not need a unit id.
    EXPECT_FALSE(adapter->IsAdAvailable(AdType::Banner));
}

TEST_F(LevelPlayTest, RefusalsComeInOrderWithTheirTexts) {
    Start();
    // A loaded banner goes straight to Showing, and a further request for it is still refused as
    // already available.
    Load(AdType::Banner);
    adapter->RequestAd(AdType::Interstitial, OnLoad());  // left loading
    const struct {
        AdType type;
        const char* message;
        AdResultCode code;
    } cases[] = {
        {AdType::RewardedInterstitial,
         "[LEVELPLAY] - [RewardedInterstitial] is not supported by this network.",
         AdResultCode::Unsupported},
        {AdType::AppOpen, "[LEVELPLAY] - [AppOpen] is not supported by this network.",
         AdResultCode::Unsupported},
        {AdType::Banner, "[LEVELPLAY] - [Banner] already available", AdResultCode::AlreadyLoaded},
        {AdType::Interstitial, "[LEVELPLAY] - [Interstitial] load request already in queue.",
         AdResultCode::AlreadyLoading},
    };
    // Nothing is settled inside the loop, which keeps the interstitial's load in flight until its
    // entry is reached, the last in the table.
    for (const auto& c : cases) {
        reports.clear();
        adapter->RequestAd(c.type, OnLoad());
        ASSERT_EQ(reports.size(), 1u) << c.message;
        EXPECT_FALSE(Last().success);
        EXPECT_EQ(Last().message, c.message);
        EXPECT_EQ(Last().code, c.code);
    }
    // A hidden banner still counts as available and stays hidden.
    adapter->HideAd(AdType::Banner, {});
    reports.clear();
    adapter->RequestAd(AdType::Banner, OnLoad());
    EXPECT_EQ(Last().message, "[LEVELPLAY] - [Banner] already available");
    EXPECT_EQ(adapter->GetAdState(AdType::Banner), AdState::Hidden);
    // The refused request must not bring the hidden banner back, so the screen has no box.
    EXPECT_TRUE(surface().boxes().empty());
}

// Takes each format from NotLoaded to Destroyed. Full-screen ads need a new load after closing,
// while banner and medium rectangle can be hidden and shown again with the same ad.
TEST_F(LevelPlayTest, StatesPerFormatThroughLoadShowCloseAndReload) {
    Start();
    const struct {
        AdType type;
        AdState afterLoad;  // a banner shows as soon as it has loaded
        bool fullScreen;
    } cases[] = {
        {AdType::Banner, AdState::Showing, false},
        {AdType::MediumRectangle, AdState::Loaded, false},
        {AdType::Interstitial, AdState::Loaded, true},
        {AdType::InterstitialSecondary, AdState::Loaded, true},
        {AdType::RewardedVideo, AdState::Loaded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::NotLoaded);
        adapter->RequestAd(c.type, OnLoad());
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loading);
        Settle();
        EXPECT_EQ(adapter->GetAdState(c.type), c.afterLoad);
        // The banner is already visible at this point and the call leaves it Showing. The other
        // formats move from Loaded to Showing here.
        adapter->ShowAd(c.type, PlacementNames::MainMenu, OnShow());
        Settle();
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Showing);
        if (c.fullScreen) {
            ASSERT_TRUE(surface().Close());
            Settle();
            // Closed, it stays Showing and cannot be shown again until a new load.
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Showing);
            reports.clear();
            adapter->ShowAd(c.type, PlacementNames::MainMenu, OnShow());
            EXPECT_EQ(Last().message, "[LEVELPLAY] " + std::string(ToString(c.type)) +
                                          " failed to show because it is in Showing state");
            // Showing does not block a full-screen request, so a closed ad can be replaced without
            // an explicit DestroyAd.
            adapter->RequestAd(c.type, OnLoad());
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loading);
            Settle();
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loaded);
        } else {
            adapter->HideAd(c.type, {});
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Hidden);
            // No load comes between hiding and showing: the ad object is kept while it is hidden.
            adapter->ShowAd(c.type, PlacementNames::MainMenu, {});
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Showing);
        }
        adapter->DestroyAd(c.type, {});
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Destroyed);
    }
    EXPECT_EQ(adapter->GetAdState(AdType::NativeOverlay), AdState::Unsupported);
    adapter->SetAdState(AdType::AppOpen, AdState::Loaded);
    // A state written for a type this adapter does not support is dropped, and reading it still
    // gives Unsupported.
    EXPECT_EQ(adapter->GetAdState(AdType::AppOpen), AdState::Unsupported);
}

// Follows a rewarded video from start to destruction, once with report texts and once without. The
// number, kinds and placements of the reports are the same in both passes.
TEST_F(LevelPlayTest, ReportTextsOfARewardedVideoWithLogsOnAndOff) {
    for (const bool logs : {true, false}) {
        SCOPED_TRACE(logs ? "logs on" : "logs off");
        TWSettings::SetLogs(logs);
        reports.clear();
        auto* a = managerObject->AddComponent<TW_LevelPlay>();
        a->SetNetwork(Networks::LEVELPLAY);
        a->Initialize(OnStart());
        Settle();
        a->RequestAd(AdType::RewardedVideo, OnLoad());
        Settle();
        a->ShowAd(AdType::RewardedVideo, PlacementNames::RevivePlayer, OnShow());
        Settle();
        log.Clear();
        RunFor(sdk::kDefaultShowDuration + 0.5);  // headless: rewarded at its end, then closed
        // The ad has closed by now but its state is still Showing, so this call is refused and
        // adds the AdFailedToShow report.
        a->ShowAd(AdType::RewardedVideo, PlacementNames::RevivePlayer, OnShow());
        a->DestroyAd(AdType::RewardedVideo, OnShow());
        a->DestroyAd(AdType::RewardedVideo, OnShow());  // nothing left: no report
        const std::vector<std::string> on = {
            "[LEVELPLAY] Initialization successful using app key: lp-app-key.",
            "[LEVELPLAY] - [RewardedVideo] loaded successfully",
            "[LEVELPLAY] RewardedVideo with adunit (lp-rewarded) shown successfully",
            "[LEVELPLAY] RewardedVideo with adunit (lp-rewarded) rewarded.",
            "[LEVELPLAY] RewardedVideo with adunit (lp-rewarded) closed.",
            "[LEVELPLAY] RewardedVideo failed to show because it is in Showing state",
            "[LEVELPLAY] RewardedVideo destroyed successfully",
        };
        ASSERT_EQ(reports.size(), on.size());
        // With logs off every text is empty, yet each report still arrives. Code that reacts to
        // reports must therefore go by their kind or code and not by the message.
        for (size_t i = 0; i < on.size(); ++i)
            EXPECT_EQ(reports[i].message, logs ? on[i] : std::string()) << i;
        EXPECT_EQ(Kinds(), (std::vector<std::string>{"start", "load", "AdShown", "AdRewarded",
                                                     "AdClosed", "AdFailedToShow", "AdDestroyed"}));
        EXPECT_EQ(reports[3].placement, PlacementNames::RevivePlayer);
        // Index 6 is the AdDestroyed report. DestroyAd takes no placement, and the report carries
        // MainMenu and not the RevivePlayer of the show, which is what the AdRewarded report at
        // index 3 carries.
        EXPECT_EQ(reports[6].placement, PlacementNames::MainMenu);
        EXPECT_EQ(a->GetAdState(AdType::RewardedVideo), AdState::Destroyed);
        // Removes this pass's adapter, and the frame lets the removal finish before the next pass
        // adds its own.
        Destroy(a);
        RunFrames(1);
    }
}

TEST_F(LevelPlayTest, ImpressionsAreLoggedWhateverTheKitSwitchAndHandedOverWhileAManagerLives) {
    Start();
    TWSettings::SetLogs(false);
    // A medium rectangle does not show itself on loading, so its impression can only come after
    // the log has been cleared.
    Load(AdType::MediumRectangle);
    log.Clear();
    adapter->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle, {});
    Settle();
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "[LEVELPLAY] Impression Data Ready Event received: {"));
    EXPECT_TRUE(log.Contains("lp-mrec"));

    // After the quit began there is no manager: the hand-over is skipped, with its warning.
    world().Quit();
    // Hiding first makes the next ShowAd a real show. On a visible ad the adapter would only
    // report that it is already showing, and no second impression would follow.
    adapter->HideAd(AdType::MediumRectangle, {});
    log.Clear();
    adapter->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle, {});
    Settle();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Impression Data Ready Event received"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[Tidewell] Instance already destroyed on application quit."));
}

// The manager's privacy step stores the consent (the GDPR does not apply by default); the
// adapter reads it once, before its start.
TEST_F(LevelPlayTest, GivenConsentGoesToTheLibraryBeforeTheStart) {
    Tidewell* manager = managerObject->GetComponent<Tidewell>();
    TWSettings::SetConsentPublisherCode("zqTestPublish01");  // the form's code: 15 characters
    bool consentDone = false;
    TidewellProbe::StartPrivacyConsent(*manager, [&](bool ok, std::string) { consentDone = ok; });
    // The consent step finishes some time later, so the adapter is started only after its callback
    // has arrived. Starting earlier could read the consent before it is stored.
    ASSERT_TRUE(RunUntil([&] { return consentDone; }, 600));
    ASSERT_TRUE(manager->GetConsentState());
    adapter->Initialize(OnStart());
    EXPECT_TRUE(Client::Consent());
    // do_not_sell is the reverse of the consent: given consent turns it to "False".
    EXPECT_EQ(MetaData().front(), (std::pair<std::string, std::string>{"do_not_sell", "False"}));
    const auto calls = Client::journal().Calls();
    const auto consent = std::find(calls.begin(), calls.end(), "SetConsent");
    // Makes sure the consent call was found, because the end iterator would make the comparison of
    // positions below meaningless.
    ASSERT_NE(consent, calls.end());
    EXPECT_LT(consent, std::find(calls.begin(), calls.end(), "Init"));
}

TEST_F(LevelPlayTest, ConsentCountsAsNotGivenWithoutAManager) {
    // After the quit the adapter has no manager to ask, and it treats that as consent not given:
    // the flag stays false and do_not_sell is "True".
    world().Quit();
    adapter->Initialize(OnStart());
    EXPECT_FALSE(Client::Consent());
    EXPECT_EQ(MetaData().front(), (std::pair<std::string, std::string>{"do_not_sell", "True"}));
}

TEST_F(LevelPlayTest, BannerReportsShownBeforeTheLibraryCallMrecAfterIt) {
    Start();
    // Starts at 99 so that a missing AdShown report cannot be taken for a count of zero.
    size_t showCallsAtReport = 99;
    auto recordOrder = [&](AdEventType type, PlacementNames, std::string_view, AdResultCode) {
        if (type == AdEventType::AdShown) showCallsAtReport = Client::journal().Count("Show");
    };
    Load(AdType::Banner);
    // The banner became visible when it loaded. Hiding it makes ShowAd go to the library again and
    // not take the shortcut for an ad that is already showing.
    adapter->HideAd(AdType::Banner, {});
    // Drops any Show recorded so far, so the count taken inside the callback covers this ShowAd
    // alone. The same is done for the medium rectangle.
    Client::journal().Clear();
    adapter->ShowAd(AdType::Banner, PlacementNames::Banner, recordOrder);
    EXPECT_EQ(showCallsAtReport, 0u);
    Load(AdType::MediumRectangle);
    Client::journal().Clear();
    adapter->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle, recordOrder);
    // The banner left this variable at 0, so 1 can only come from the medium rectangle's own
    // report, made after the library call.
    EXPECT_EQ(showCallsAtReport, 1u);

    reports.clear();
    // Showing a visible ad again is answered with AdShown and its own text, not with a failure.
    adapter->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle, OnShow());
    EXPECT_EQ(Last().kind, "AdShown");
    EXPECT_EQ(Last().message,
              "[LEVELPLAY] MediumRectangle is already showing. No need to show again.");
    adapter->HideAd(AdType::MediumRectangle, OnShow());
    EXPECT_EQ(Last().kind, "AdHidden");
    EXPECT_EQ(Last().placement, PlacementNames::MediumRectangle);
    EXPECT_EQ(Last().message, "[LEVELPLAY] MediumRectangle hidden successfully");
}

TEST_F(LevelPlayTest, BannerAndMrecPositionsWithTheirFallbacks) {
    engine::Screen::SetResolution(1000, 2000);
    engine::Screen::SetDpi(160);
    Start();
    // At 160 dpi one unit is one pixel, and y counts up from the bottom. A 320 by 50 banner is
    // centred at x = (1000 - 320) / 2 = 340, and at the top its y is 2000 - 50 = 1950. A 300 by
    // 250 rectangle sits at x = 700, y = 1750 in the top right corner and at 350, 875 in the
    // centre. The values 0 and 9 are cast to reach the fallbacks, each of which logs a warning.
    const struct {
        BannerPositions banner;
        MRECPositions mrec;
        float bannerY, mrecX, mrecY;
        const char* warning;
    } cases[] = {
        {BannerPositions::BOTTOM, MRECPositions::TOPRIGHT, 0, 700, 1750, nullptr},
        {BannerPositions::TOP, MRECPositions::CENTER, 1950, 350, 875, nullptr},
        {static_cast<BannerPositions>(0), MRECPositions::BOTTOMLEFT, 1950, 0, 0,
         "LevelPlay Banner Position not set. Defaulting to TopCenter."},
        {BannerPositions::BOTTOM, static_cast<MRECPositions>(0), 0, 0, 0,
         "LevelPlay MREC Position not set. Defaulting to BottomLeft."},
        {BannerPositions::BOTTOM, static_cast<MRECPositions>(9), 0, 0, 0,
         "LevelPlay MREC Position not set. Defaulting to BottomLeft."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.banner) << "/" << static_cast<int>(c.mrec));
        TWSettings::SetBannerPosition(c.banner);
        TWSettings::SetMRECPosition(c.mrec);
        // The position is taken when an ad is created. Without destroying both ads first, the
        // requests would be refused and the old positions would stay.
        adapter->DestroyAd(AdType::Banner, {});
        adapter->DestroyAd(AdType::MediumRectangle, {});
        log.Clear();
        adapter->RequestAd(AdType::Banner, {});
        adapter->RequestAd(AdType::MediumRectangle, {});
        Settle();
        adapter->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle, {});
        Settle();
        // Index 0 is the banner because it appears by itself during the first Settle, before the
        // rectangle is shown.
        ASSERT_EQ(surface().boxes().size(), 2u);
        const auto& banner = surface().boxes()[0].box;
        const auto& mrec = surface().boxes()[1].box;
        EXPECT_EQ(banner.format, "Banner");
        EXPECT_FLOAT_EQ(banner.x, 340);
        EXPECT_FLOAT_EQ(banner.y, c.bannerY);
        EXPECT_FLOAT_EQ(mrec.x, c.mrecX);
        EXPECT_FLOAT_EQ(mrec.y, c.mrecY);
        if (c.warning)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        else
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

// Covers a failure that comes before anything is visible and one that hits a panel already on the
// screen. Both end in the Failed state and name the unit and the error code in the text.
TEST_F(LevelPlayTest, DisplayFailureIsReportedAndLeavesTheStateFailed) {
    Start();
    // From the library at show time, and from the panel while it is up.
    sdk::StandInConfig::Get().LoadText(
        R"({"mediation": {"scripts": {"interstitialShow": [{"fail": true, "code": 520, "message": "no activity"}]}}})",
        "test");
    Load(AdType::Interstitial);
    adapter->ShowAd(AdType::Interstitial, PlacementNames::LevelComplete, OnShow());
    Settle();
    // There is a single report: this failure comes without an AdShown before it, and no panel was
    // opened.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Last().kind, "AdFailedToShow");
    EXPECT_EQ(Last().placement, PlacementNames::LevelComplete);
    EXPECT_EQ(Last().message,
              "[LEVELPLAY] Interstitial with adunit (lp-inter) failed to show with error: no "
              "activity (520)");
    EXPECT_EQ(adapter->GetAdState(AdType::Interstitial), AdState::Failed);
    EXPECT_TRUE(surface().panels().empty());

    // The script had one failing entry, and it has been used, so this ad does reach the screen.
    // Load also leaves no earlier reports behind, which is why the list below starts with AdShown.
    Load(AdType::InterstitialSecondary);
    adapter->ShowAd(AdType::InterstitialSecondary, PlacementNames::LevelFailed, OnShow());
    Settle();
    // Hits the panel that is up, so AdShown has already been reported when the failure arrives.
    ASSERT_TRUE(surface().Fail(7, "renderer lost"));
    Settle();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"AdShown", "AdFailedToShow"}));
    EXPECT_EQ(Last().message,
              "[LEVELPLAY] InterstitialSecondary with adunit (lp-inter-2) failed to show with "
              "error: renderer lost (7)");
    EXPECT_EQ(adapter->GetAdState(AdType::InterstitialSecondary), AdState::Failed);
    // A failed ad is replaced by the next request.
    adapter->RequestAd(AdType::InterstitialSecondary, OnLoad());
    EXPECT_EQ(adapter->GetAdState(AdType::InterstitialSecondary), AdState::Loading);
}

TEST_F(LevelPlayTest, AReplacedAdIsDestroyedBeforeItsSuccessorIsCreated) {
    Start();
    Load(AdType::Interstitial);
    // The ad is shown and closed because one that is merely loaded would make the next request be
    // refused as already available.
    adapter->ShowAd(AdType::Interstitial, PlacementNames::MainMenu, {});
    Settle();
    surface().Close();
    Settle();
    Client::journal().Clear();
    adapter->RequestAd(AdType::Interstitial, OnLoad());
    // Read before Settle, so all three calls happen inside RequestAd. Destroying first means the
    // old and new ads of this unit are not alive together.
    EXPECT_EQ(Client::journal().Calls(), (std::vector<std::string>{"Destroy", "Create", "Load"}));
    Settle();
    EXPECT_EQ(Client::LiveAds(), 1);
    // The replacement's own destruction reported nothing: it passed no callback.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"load"}));
}

// The cooldown starts when the primary interstitial closes and lasts 60 seconds here. It counts as
// running only while the elapsed time is strictly less than that.
TEST_F(LevelPlayTest, PrimaryCooldownCountsFractionsStrictlyBelowItsLimit) {
    Start();
    EXPECT_FALSE(adapter->IsInterstitialPrimaryOnCooldown());  // nothing closed yet
    Load(AdType::Interstitial);
    adapter->ShowAd(AdType::Interstitial, PlacementNames::MainMenu, {});
    Settle();
    log.Clear();
    surface().Close();
    RunFrames(1);  // the close arrives at the next frame's start, before time moves on
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "LEVELPLAY primary cooldown for Interstitial started for (60) seconds"));
    // 59.9 seconds is still below 60. The log text is matched up to the dot, which shows that the
    // elapsed time keeps its fraction and is not rounded up to a minute.
    clock().Advance(59.9);
    EXPECT_TRUE(adapter->IsInterstitialPrimaryOnCooldown());
    EXPECT_TRUE(log.Contains("LEVELPLAY primary interstitial cooldown time: 00:00:59."));
    // Brings the elapsed time to exactly 60 seconds, which no longer counts as cooldown. The log
    // is cleared so that the expiry lines of the next two calls can be counted.
    clock().Advance(0.1);
    log.Clear();
    EXPECT_FALSE(adapter->IsInterstitialPrimaryOnCooldown());
    EXPECT_TRUE(log.Contains("LEVELPLAY primary interstitial cooldown time: 00:01:00"));
    EXPECT_FALSE(adapter->IsInterstitialPrimaryOnCooldown());
    const auto expired = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
        return l.message.find("cooldown expired for. Available again.") != std::string::npos;
    });
    // Two calls were made after the expiry but the line appears once: the first call ends the
    // cooldown and the second finds none running.
    EXPECT_EQ(expired, 1);
    // The secondary unit keeps no cooldown.
    Load(AdType::InterstitialSecondary);
    adapter->ShowAd(AdType::InterstitialSecondary, PlacementNames::MainMenu, {});
    Settle();
    surface().Close();
    Settle();
    EXPECT_FALSE(adapter->IsInterstitialPrimaryOnCooldown());
}

TEST(TimeSpanText, ConstantForm) {
    using namespace std::chrono;
    // The text is [-][d.]hh:mm:ss with seven more digits only when there is a fraction of a
    // second. 26 hours become one day and 2 hours. The smallest step is 100 nanoseconds, so 150 is
    // cut down to one step, .0000001. A negative span has one minus sign in front of the whole
    // text.
    const struct {
        nanoseconds span;
        const char* text;
    } cases[] = {
        {milliseconds(12500), "00:00:12.5000000"},
        {seconds(60), "00:01:00"},
        {hours(26) + minutes(3) + nanoseconds(150), "1.02:03:00.0000001"},
        {-seconds(5), "-00:00:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimeSpan(c.span), c.text);
}

// Two loads fail for different reasons. The banner takes its scripted timeout, and the rewarded
// video has no script entry and fails because the fill rate is 0.
TEST_F(LevelPlayTest, LoadFailuresCarryTheUnitAndTheLibrarysErrorAndAllowANewRequest) {
    Start();
    ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(
        R"({"mediation": {"fillRate": 0, "scripts": {"banner": [{"fill": false, "code": 606, "message": "timeout"}]}}})",
        "test"));
    adapter->RequestAd(AdType::Banner, OnLoad());
    adapter->RequestAd(AdType::RewardedVideo, OnLoad());
    Settle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message,
              "[LEVELPLAY] - [Banner] failed to load with ad unit [lp-banner] and error: timeout "
              "(606)");
    // Error 606 comes out as NetworkError and 509 as NoFill, so callers can tell an empty answer
    // from a failed connection without reading the text.
    EXPECT_EQ(reports[0].code, AdResultCode::NetworkError);
    EXPECT_EQ(reports[1].message,
              "[LEVELPLAY] - [RewardedVideo] failed to load with ad unit [lp-rewarded] and error: "
              "No fill (509)");
    EXPECT_EQ(reports[1].code, AdResultCode::NoFill);
    EXPECT_EQ(adapter->GetAdState(AdType::Banner), AdState::Failed);
    // A banner shows itself only after a successful load, so the failed one leaves the screen
    // empty.
    EXPECT_TRUE(surface().boxes().empty());
    // Failed does not block a request: the state is Loading again before the call returns.
    adapter->RequestAd(AdType::Banner, OnLoad());
    EXPECT_EQ(adapter->GetAdState(AdType::Banner), AdState::Loading);
}
