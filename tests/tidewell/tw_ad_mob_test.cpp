/*
 * Exercises the ADMOB adapter against a scripted ad library, with a game clock that the tests move
 * by hand. A test starts the adapter, issues requests and shows, and lets pending callbacks arrive
 * with Settle, RunFrames or RunFor. It then compares the collected reports, the log lines, the
 * library's journal of calls and the screen surface with what it expects. Whether an expectation
 * stands before or after Settle matters, because that position tells an answer given inside the
 * call from one that arrives later. Scripts are used up entry by entry, so the order of loads and
 * shows decides which one gets a scripted failure.
 */
#include "tidewell/networks/tw_ad_mob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "sdk/ad_network_client.h"
#include "sdk/ad_stand_in.h"

using engine::LogLevel;
using ZelvikGames::Shared::Networks;
using namespace adapter_test;
namespace ads = sdk::adnetwork;

namespace {

// Supplies the base fixture with ids for the three formats this adapter can load: app open, native
// overlay and rewarded interstitial. The ids are distinct strings, so a report that names the
// wrong unit fails its text comparison.
class AdMobTest : public NetworkAdapterTest<TW_AdMob> {
  protected:
    AdMobTest()
        : NetworkAdapterTest(Networks::ADMOB, [](TWSettings& settings) {
              // std::in_place makes the optional hold a record at once, and AdUnits needs its own
              // emplace before its members are written. Writing through either one while it is
              // empty would be undefined.
              std::optional<AdMobIDs> ids(std::in_place);
              ids->AppId = "am-app";
              ids->AdUnits.emplace();
              ids->AdUnits->AppOpenId = "am-appopen";
              ids->AdUnits->NativeOverlayId = "am-native";
              ids->AdUnits->RewardedInterstitialId = "am-ri";
              settings.SetAdmobIDs_Google(std::move(ids));
          }) {}

    // A failed ASSERT_TRUE returns from this helper only, so the calling test runs on, although it
    // is already marked as failed.
    void Script(const char* json) { ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(json, "test")); }
};

}  // namespace

// Runs one start for each value of the child-directed setting. Each pass adds a new adapter,
// because one that has already started answers without calling the library again.
TEST_F(AdMobTest, StartSetsTheOptionsAndTheChildDirectedTagThenAnswersOnce) {
    for (const bool childDirected : {false, true}) {
        ads::MobileAds::Reset();
        reports.clear();
        // The setting is static and has to be in place before Initialize, which turns it into the
        // request configuration checked below.
        TWSettings::SetChildDirected(childDirected);
        auto* a = managerObject->AddComponent<TW_AdMob>();
        a->Initialize(OnStart());
        EXPECT_TRUE(ads::MobileAds::AppPauseOnBackground());
        EXPECT_TRUE(ads::MobileAds::RaiseAdEventsOnMainThread());
        EXPECT_EQ(ads::MobileAds::GetRequestConfiguration().tagForChildDirectedTreatment,
                  childDirected ? ads::TagForChildDirectedTreatment::True
                                : ads::TagForChildDirectedTreatment::False);
        // Initialize being the last recorded call shows that nothing else is sent to the library
        // after the start. The empty report list then shows that the answer does not come from
        // inside the call.
        EXPECT_EQ(ads::MobileAds::journal().Calls().back(), "Initialize");
        EXPECT_TRUE(reports.empty());
        Settle();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(Last().success);
        EXPECT_EQ(Last().message, "[ADMOB] Initialization successful !");
    }
}

// Follows the report count through 1, 3 and 4: one failed start, two overlapping starts that both
// succeed, and one call on an adapter that is already running.
TEST_F(AdMobTest, StartsInFlightFailuresAndTheStartedAdapterAreEachAnsweredOnce) {
    // The script holds a single start entry, so only the first start fails and the later ones get
    // the library's normal success.
    Script(R"({"adNetwork": {"scripts": {"start": [{"fail": true}]}}})");
    adapter->Initialize(OnStart());
    Settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(Last().success);
    EXPECT_EQ(Last().message, "[ADMOB] Initialization failed !");
    EXPECT_FALSE(adapter->IsInitialized());

    // The second call arrives while the first is still in flight. When the library answers, the
    // first caller gets the success text and the second is told that the adapter is already
    // initialized, which also counts as success.
    adapter->Initialize(OnStart());
    adapter->Initialize(OnStart());
    Settle();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].message, "[ADMOB] Initialization successful !");
    EXPECT_TRUE(reports[2].success);
    EXPECT_EQ(reports[2].message, "ADMOB is already initialized.");
    adapter->Initialize(OnStart());
    ASSERT_EQ(reports.size(), 4u);  // before the call returns
    EXPECT_EQ(reports[3].message, "ADMOB is already initialized.");
}

TEST_F(AdMobTest, RefusalsComeInOrderAndNoIdsRefuseEachRequestOnce) {
    Start();
    // Leaves this format loaded, so that a further request for it meets the "already available"
    // refusal in the table.
    Load(AdType::RewardedInterstitial);
    adapter->RequestAd(AdType::NativeOverlay, OnLoad());  // left loading
    const struct {
        AdType type;
        const char* message;
        AdResultCode code;
    } cases[] = {
        {AdType::Interstitial, "[ADMOB] Unsupported ad type: Interstitial",
         AdResultCode::Unsupported},
        {AdType::Banner, "[ADMOB] Unsupported ad type: Banner", AdResultCode::Unsupported},
        {AdType::RewardedInterstitial, "[ADMOB] - [RewardedInterstitial] already available",
         AdResultCode::AlreadyLoaded},
        {AdType::NativeOverlay, "[ADMOB] - [NativeOverlay] load request already in queue.",
         AdResultCode::AlreadyLoading},
    };
    // There is deliberately no Settle in this loop. Refusals are given inside RequestAd, and
    // settling would finish the native overlay's load and turn its expected AlreadyLoading into
    // AlreadyLoaded.
    for (const auto& c : cases) {
        reports.clear();
        adapter->RequestAd(c.type, OnLoad());
        ASSERT_EQ(reports.size(), 1u) << c.message;
        EXPECT_FALSE(Last().success);
        EXPECT_EQ(Last().message, c.message);
        EXPECT_EQ(Last().code, c.code);
    }
    EXPECT_TRUE(adapter->IsAdAvailable(AdType::RewardedInterstitial));  // kept
    Settle();  // the load under way finishes

    // The store has no ids (and test mode is off): the start still happens; loads are refused.
    settings->SetAdmobIDs_Google(std::nullopt);
    // This adapter is started after the ids were removed. The first adapter was started with them
    // and still holds a loaded ad, so it could not show the refusal for every type.
    auto* bare = managerObject->AddComponent<TW_AdMob>();
    reports.clear();
    bare->Initialize(OnStart());
    Settle();
    EXPECT_TRUE(bare->IsInitialized());
    // Drops the loads recorded for the first adapter; otherwise the final count of zero "Load"
    // calls could not hold.
    ads::MobileAds::journal().Clear();
    for (AdType type : bare->SupportedAdTypes()) bare->RequestAd(type, OnLoad());
    Settle();
    // Four reports are one for the start plus one for each of the three supported types. The loop
    // below skips index 0 because that is the start's own answer.
    ASSERT_EQ(reports.size(), 4u);
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_EQ(reports[i].code, AdResultCode::NoIds);
    EXPECT_EQ(ads::MobileAds::journal().Count("Load"), 0u);
}

// Takes each format through two loads. The states are read directly after RequestAd, ShowAd,
// HideAd and DestroyAd as well as after Settle, which shows that the adapter sets them inside
// those calls and does not wait for the library.
TEST_F(AdMobTest, StatesPerFormatThroughLoadShowCloseAndReload) {
    Start();
    const struct {
        AdType type;
        bool fullScreen;
    } cases[] = {
        {AdType::AppOpen, true},
        {AdType::RewardedInterstitial, true},
        {AdType::NativeOverlay, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        adapter->RequestAd(c.type, OnLoad());
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loading);
        Settle();
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loaded);
        adapter->ShowAd(c.type, PlacementNames::MainMenu, OnShow());
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Showing);
        Settle();
        if (c.fullScreen) {
            // Close has to find a panel on the screen. If it finds none the test stops here, since
            // the states checked after it would prove nothing about closing.
            ASSERT_TRUE(surface().Close());
            Settle();
        } else {
            adapter->HideAd(c.type, OnShow());
            EXPECT_EQ(adapter->GetAdState(c.type), AdState::Hidden);
        }
        // Closed stays Showing; hidden stays Hidden: either way only a new load shows again.
        EXPECT_EQ(adapter->GetAdState(c.type), c.fullScreen ? AdState::Showing : AdState::Hidden);
        // Clears the earlier reports so that Last() can only be the refusal of the second show,
        // which is given before ShowAd returns.
        reports.clear();
        adapter->ShowAd(c.type, PlacementNames::MainMenu, OnShow());
        EXPECT_EQ(Last().kind, "AdFailedToShow");
        // Neither Showing nor Hidden blocks a request here; the refusals concern ads that are
        // loaded or still loading. A native overlay that was hidden therefore needs a fresh load
        // before it can be shown again.
        adapter->RequestAd(c.type, OnLoad());
        Settle();
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Loaded);
        adapter->DestroyAd(c.type, {});
        EXPECT_EQ(adapter->GetAdState(c.type), AdState::Destroyed);
    }
    // Kept states only for the types it knows; the others log and are left alone.
    adapter->SetAdState(AdType::Banner, AdState::Hidden);
    // Banner cannot be requested from this adapter, yet a state set for it is kept and read back.
    // Spotlight and InterstitialSecondary have no such place, so reading gives Unsupported and
    // writing only logs.
    EXPECT_EQ(adapter->GetAdState(AdType::Banner), AdState::Hidden);
    log.Clear();
    EXPECT_EQ(adapter->GetAdState(AdType::Spotlight), AdState::Unsupported);
    adapter->SetAdState(AdType::InterstitialSecondary, AdState::Loaded);
    EXPECT_TRUE(log.Contains("[ADMOB] GetAdState not supported for ad type: Spotlight"));
    EXPECT_TRUE(
        log.Contains("[ADMOB] SetAdState not supported for ad type: InterstitialSecondary"));
}

// Runs the same sequence with the kit's logs on and off. Switching logs off empties the report
// texts but leaves the number, kinds and order of the reports unchanged.
TEST_F(AdMobTest, ReportTextsWithLogsOnAndOffWhileTheRequestLineStaysLogged) {
    // The first native load fails with a message and the second without one, which gives the two
    // different failure texts. The third native load finds the script used up and succeeds.
    Script(
        R"({"adNetwork": {"scripts": {"native": [{"fill": false, "message": "No fill"}, {"fill": null}]}}})");
    for (const bool logs : {true, false}) {
        SCOPED_TRACE(logs ? "logs on" : "logs off");
        TWSettings::SetLogs(logs);
        reports.clear();
        log.Clear();
        auto* a = managerObject->AddComponent<TW_AdMob>();
        a->Initialize(OnStart());
        Settle();
        a->RequestAd(AdType::NativeOverlay, OnLoad());
        Settle();
        a->RequestAd(AdType::NativeOverlay, OnLoad());
        Settle();
        a->RequestAd(AdType::RewardedInterstitial, OnLoad());
        Settle();
        a->ShowAd(AdType::RewardedInterstitial, PlacementNames::FreeCoins, OnShow());
        // Runs past the default show duration, so the rewarded interstitial pays, rewards and
        // closes by itself with no call to Close.
        RunFor(sdk::kDefaultShowDuration + 0.5);
        a->RequestAd(AdType::NativeOverlay, OnLoad());
        Settle();
        a->ShowAd(AdType::NativeOverlay, PlacementNames::NativeOverlay, OnShow());
        Settle();
        a->HideAd(AdType::NativeOverlay, OnShow());
        a->DestroyAd(AdType::NativeOverlay, OnShow());
        a->DestroyAd(AdType::NativeOverlay, OnShow());  // none left: nothing reported
        const std::vector<std::string> on = {
            "[ADMOB] Initialization successful !",
            "[ADMOB] Failed to load NativeOverlay with error [No fill] for ad unit [am-native]",
            "[ADMOB] Failed to load NativeOverlay with no error message for ad unit [am-native]",
            "[ADMOB] RewardedInterstitial loaded successfully for ad unit [am-ri]",
            "[ADMOB] RewardedInterstitial shown for ad unit: am-ri",
            "[ADMOB] RewardedInterstitial paid event for ad unit: am-ri",
            "[ADMOB] RewardedInterstitial rewarded for ad unit: am-ri",
            "[ADMOB] RewardedInterstitial closed for ad unit: am-ri",
            "[ADMOB] NativeOverlay loaded successfully for ad unit [am-native]",
            "[ADMOB] NativeOverlay shown for ad unit: am-native",
            "[ADMOB] NativeOverlay paid event for ad unit: am-native",
            "[ADMOB] NativeOverlay hidden for ad unit: am-native",
            "[ADMOB] NativeOverlay destroyed for ad unit: am-native",
        };
        // Thirteen reports are expected in both passes. The second DestroyAd finds no overlay and
        // adds none, and the count is asserted first so that the indexing below stays in range.
        ASSERT_EQ(reports.size(), on.size());
        for (size_t i = 0; i < on.size(); ++i)
            EXPECT_EQ(reports[i].message, logs ? on[i] : std::string()) << i;
        EXPECT_EQ(Kinds(),
                  (std::vector<std::string>{"start", "load", "load", "load", "AdShown", "AdPaid",
                                            "AdRewarded", "AdClosed", "load", "AdShown", "AdPaid",
                                            "AdHidden", "AdDestroyed"}));
        // Index 6 is the AdRewarded report, which carries the placement passed to ShowAd. Index 11
        // is AdHidden: HideAd takes no placement, yet its report names NativeOverlay.
        EXPECT_EQ(reports[6].placement, PlacementNames::FreeCoins);
        EXPECT_EQ(reports[11].placement, PlacementNames::NativeOverlay);
        // This line is expected in both passes, so it does not depend on the logs setting that
        // empties the report texts.
        EXPECT_TRUE(log.Contains(LogLevel::Info, "[ADMOB] Requesting NativeOverlay"));
        // Only the native overlay's paid value is handed over (and logged); not the rewarded one.
        EXPECT_TRUE(
            log.Contains("[ADMOB] Impression Data Ready Event received: "
                         R"({"CurrencyCode":"USD","Precision":1,"Value":1500})"));
        // Counts the hand-over lines of this pass only, since the log was cleared at its start.
        // Two ads were paid in the pass, so a count of 1 shows that the rewarded one was left out.
        int handed = 0;
        for (const auto& line : log.Lines())
            handed += line.message.find("Impression Data Ready Event") != std::string::npos;
        EXPECT_EQ(handed, 1);
        Destroy(a);
        RunFrames(1);
        // The first pass has used up both scripted native failures. Without loading them again,
        // the second pass would get successful loads where it expects the two failure texts.
        sdk::StandInConfig::Get().LoadText(
            R"({"adNetwork": {"scripts": {"native": [{"fill": false, "message": "No fill"}, {"fill": null}]}}})",
            "test");
    }
}

// Checks that asking for availability is not a plain read for app-open ads: when it finds the ad
// expired, it also moves the state to Destroyed.
TEST_F(AdMobTest, AppOpenExpiresAfterFourHoursAndItsLoadMessageNamesTheExpiry) {
    Start();
    // Never loaded: the first availability test finds it expired, even while it loads.
    EXPECT_FALSE(adapter->IsAdAvailable(AdType::AppOpen));
    EXPECT_EQ(adapter->GetAdState(AdType::AppOpen), AdState::Destroyed);
    adapter->RequestAd(AdType::AppOpen, OnLoad());
    EXPECT_FALSE(adapter->IsAdAvailable(AdType::AppOpen));
    EXPECT_EQ(adapter->GetAdState(AdType::AppOpen), AdState::Destroyed);
    reports.clear();
    std::chrono::system_clock::time_point loadedAt;
    // The availability test has just changed the state from Loading to Destroyed, so this second
    // request is accepted while the first load is still running. Both loads later report.
    adapter->RequestAd(AdType::AppOpen, [&](bool ok, std::string_view message, AdResultCode code) {
        // Takes the clock at the moment of the load report, because the expiry in the message
        // counts from the completed load and not from the request.
        loadedAt = engine::Time::Now();
        OnLoad()(ok, message, code);
    });
    Settle();
    ASSERT_GE(reports.size(), 1u);
    // Both loads complete; the later ad is kept and the earlier one destroyed first.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"load", "load"}));
    const std::regex loaded(
        R"(\[ADMOB\] AppOpen loaded successfully for ad unit \[am-appopen\] with expiration time )"
        R"(\[(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)\])");
    std::smatch match;
    // match holds iterators into the report's message, so the reports must not be cleared until
    // match[1] has been read.
    ASSERT_TRUE(std::regex_match(Last().message, match, loaded)) << Last().message;
    EXPECT_EQ(match[1].str(), TW_AdMob::FormatExpiry(loadedAt + TW_AdMob::APPOPEN_TIMEOUT));
    // A replaced or destroyed ad leaves the live count only after a frame has run, so the count is
    // read after one.
    RunFrames(1);
    EXPECT_EQ(ads::MobileAds::LiveAds(), 1);

    // The timeout is 14400 seconds. At 14399 the ad is still available, and the next second brings
    // it to its expiry.
    clock().Advance(4 * 3600 - 1);
    EXPECT_TRUE(adapter->IsAdAvailable(AdType::AppOpen));
    clock().Advance(1);
    reports.clear();
    // IsAdAvailable is not called again after the last second, so it is ShowAd itself that notices
    // the expiry, destroys the ad and refuses with the Destroyed text.
    adapter->ShowAd(AdType::AppOpen, PlacementNames::AppOpen, OnShow());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Last().message, "[ADMOB] AppOpen failed to show because it is in Destroyed state");
    RunFrames(1);
    EXPECT_EQ(ads::MobileAds::LiveAds(), 0);
}

TEST(AdMobTexts, ExpiryIsLocalIsoTimeWithItsOffsetAndThePaidValueIsJson) {
    const char* old = std::getenv("TZ");
    // Copies the value before setenv, which may invalidate the pointer from getenv. Afterwards old
    // serves only to tell a variable that was set from one that was not.
    const std::string saved = old ? old : "";
    // POSIX zone strings count westward, so "UTC-2" means two hours ahead of UTC: 10:00 UTC
    // becomes 12:00 with the offset +02:00.
    setenv("TZ", "UTC-2", 1);
    tzset();
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 10;
    // timegm reads the fields as UTC whatever TZ says; mktime would apply the zone and shift the
    // instant by two hours.
    const auto point = std::chrono::system_clock::from_time_t(timegm(&t));
    EXPECT_EQ(TW_AdMob::FormatExpiry(point), "2027-01-01T12:00:00+02:00");
    // Puts the process-wide zone back for the tests that follow. The check above is an EXPECT, so
    // a mismatch does not skip this step.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // The constructor takes value, currency and precision, while the JSON lists its keys as
    // CurrencyCode, Precision and Value. The comparison is on exact text, so key order and spacing
    // count.
    EXPECT_EQ(TW_AdMob::PaidValueJson(ads::AdValue{250, "EUR", 3}),
              R"({"CurrencyCode":"EUR","Precision":3,"Value":250})");
}

// An app-open ad is reported as shown before the library is asked to present it, so a failed
// presentation yields AdShown followed by AdFailedToShow.
TEST_F(AdMobTest, AppOpenReportsShownBeforePresentingAndAFailedPresentationDestroysIt) {
    Start();
    Script(
        R"({"adNetwork": {"scripts": {"appOpenShow": [{"fail": true, "message": "no window"}]}}})");
    Load(AdType::AppOpen);
    // Starts at 99 so that a missing AdShown report fails the check for zero instead of passing by
    // accident.
    size_t showsAtReport = 99;
    adapter->ShowAd(AdType::AppOpen, PlacementNames::AppOpen,
                    [&](AdEventType type, PlacementNames placement, std::string_view message,
                        AdResultCode code) {
                        if (type == AdEventType::AdShown)
                            showsAtReport = ads::MobileAds::journal().Count("Show");
                        OnShow()(type, placement, message, code);
                    });
    EXPECT_EQ(showsAtReport, 0u);
    Settle();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"AdShown", "AdFailedToShow"}));
    EXPECT_EQ(Last().message,
              "[ADMOB] AppOpen failed to show with error [no window] for ad unit: am-appopen");
    EXPECT_EQ(adapter->GetAdState(AdType::AppOpen), AdState::Destroyed);
    RunFrames(1);
    EXPECT_EQ(ads::MobileAds::LiveAds(), 0);

    // The panel itself failing while up is reported the same way, for rewarded interstitials too.
    Load(AdType::RewardedInterstitial);
    adapter->ShowAd(AdType::RewardedInterstitial, PlacementNames::FreeCoins, OnShow());
    Settle();
    // Makes the visible panel fail after the show has begun. The message carries the error text
    // but not the code 2.
    ASSERT_TRUE(surface().Fail(2, "lost surface"));
    Settle();
    EXPECT_EQ(Last().kind, "AdFailedToShow");
    EXPECT_EQ(Last().message,
              "[ADMOB] RewardedInterstitial failed to show with error [lost surface] for ad unit: "
              "am-ri");
    EXPECT_EQ(adapter->GetAdState(AdType::RewardedInterstitial), AdState::Destroyed);
    // An app-open's paid value is handed over as well as reported.
    Load(AdType::AppOpen);
    // The script's single failing show was used up by the first app-open ad, so this one is
    // presented and paid normally.
    log.Clear();
    adapter->ShowAd(AdType::AppOpen, PlacementNames::AppOpen, OnShow());
    Settle();
    EXPECT_TRUE(log.Contains("[ADMOB] Impression Data Ready Event received:"));
}

// Passes a callback to every hide and destroy although no ad exists, and expects no report at all.
// What differs between the types is the state kept and the log lines.
TEST_F(AdMobTest, HideAndDestroyAnswerForEveryType) {
    Start();
    log.Clear();
    for (AdType type : {AdType::Banner, AdType::MediumRectangle}) {
        adapter->HideAd(type, OnShow());
        EXPECT_EQ(adapter->GetAdState(type), AdState::Hidden);
    }
    EXPECT_EQ(log.Count(LogLevel::Info), 0);
    adapter->HideAd(AdType::Interstitial, OnShow());
    EXPECT_TRUE(log.Contains("[ADMOB] HideAd not supported for ad type: Interstitial"));
    // Spotlight gives two lines: hiding is not supported for it, and it has no place to keep the
    // Hidden state either.
    adapter->HideAd(AdType::Spotlight, OnShow());
    EXPECT_TRUE(log.Contains("[ADMOB] HideAd not supported for ad type: Spotlight"));
    EXPECT_TRUE(log.Contains("[ADMOB] SetAdState not supported for ad type: Spotlight"));
    adapter->HideAd(AdType::NativeOverlay, OnShow());  // no overlay: nothing to report
    adapter->DestroyAd(AdType::NativeOverlay, OnShow());
    EXPECT_EQ(adapter->GetAdState(AdType::NativeOverlay), AdState::Destroyed);
    adapter->DestroyAd(AdType::RewardedVideo, OnShow());
    EXPECT_EQ(adapter->GetAdState(AdType::RewardedVideo), AdState::Destroyed);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AdMobTest, NativeOverlaySpansTheWidthAndHalfTheHeightRoundedHalfToEven) {
    // The size in units is pixels * 160 / dpi, with the height halved. At 420 dpi, 1080 gives
    // 411.4 and becomes 411, while 1200 gives 457.1 and becomes 457. A density that is zero,
    // negative, NaN or infinite leaves pixels as units and logs one warning. In the last entry
    // 2000000000 * 160 / 0.001 is 3.2e14, far beyond the int maximum.
    const struct {
        int width, height;
        float dpi;
        int units_w, units_h;
        bool warns;
    } cases[] = {
        {1080, 2400, 420, 411, 457, false},
        {1081, 1280, 320, 540, 320, false},  // 540.5 goes to the even 540
        {1083, 1280, 320, 542, 320, false},  // 541.5 goes to 542
        {1080, 2400, 0, 1080, 1200, true},
        {1080, 2400, -96, 1080, 1200, true},
        {1080, 2400, std::numeric_limits<float>::quiet_NaN(), 1080, 1200, true},
        {1080, 2400, std::numeric_limits<float>::infinity(), 1080, 1200, true},
        // A tiny density gives products past the integer range: clamped, not wrapped.
        {2000000000, 2000000000, 1e-3f, std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.dpi);
        log.Clear();
        const auto size = TW_AdMob::NativeOverlaySize(c.width, c.height, c.dpi);
        EXPECT_EQ(size.Width, c.units_w);
        EXPECT_EQ(size.Height, c.units_h);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0);
    }

    // Shown on a screen set headless: rendered at the bottom with the "medium" template.
    engine::Screen::SetResolution(1080, 2400);
    // Same screen as the first table entry, so the rendered template has to measure 411 by 457.
    engine::Screen::SetDpi(420);
    Start();
    Load(AdType::NativeOverlay);
    adapter->ShowAd(AdType::NativeOverlay, PlacementNames::NativeOverlay, {});
    // ShowAd renders inside the call, so its entry is the newest one before Settle lets anything
    // else happen.
    const auto& render = ads::MobileAds::journal().Entries().back();
    EXPECT_EQ(render.call, "RenderTemplate");
    EXPECT_EQ(render.args["templateId"], "medium");
    EXPECT_EQ(render.args["width"], 411);
    EXPECT_EQ(render.args["height"], 457);
    EXPECT_EQ(render.args["position"], static_cast<int>(ads::AdPosition::Bottom));
    Settle();
    ASSERT_EQ(surface().boxes().size(), 1u);
    // The surface measures y from the bottom edge, so 0 means the overlay sits at the bottom.
    EXPECT_FLOAT_EQ(surface().boxes()[0].box.y, 0);
}

TEST_F(AdMobTest, NativeLoadsCarryTheAdapterOptionsAndEveryLoadTheOneRequest) {
    Start();
    Load(AdType::NativeOverlay);
    Load(AdType::RewardedInterstitial);
    std::vector<nlohmann::json> loads;
    for (const auto& e : ads::MobileAds::journal().Entries())
        if (e.call == "Load") loads.push_back(e.args);
    // Other calls have been filtered out, and the entries keep the order of loading: index 0 is
    // the native overlay, which alone is checked for the native options, and index 1 the rewarded
    // interstitial.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["mediaAspectRatio"], static_cast<int>(ads::MediaAspectRatio::Any));
    EXPECT_EQ(loads[0]["adChoicesPlacement"],
              static_cast<int>(ads::AdChoicesPlacement::TopRightCorner));
    EXPECT_EQ(loads[0]["request"], loads[1]["request"]);
}

TEST_F(AdMobTest, ApplicationStateFollowsTheEnginesPauseAndFocus) {
    std::vector<ads::AppState> states;
    ads::AppStateEventNotifier::AppStateChanged().Add(
        [&](ads::AppState s) { states.push_back(s); });
    world().NotifyPause(true);
    world().NotifyFocus(false);  // already in the background: no second event
    world().NotifyFocus(true);
    world().NotifyPause(false);
    // Four notifications give two events. Pause brings Background, the lost focus adds nothing,
    // and regaining focus and resuming yield one Foreground between them.
    EXPECT_EQ(states,
              (std::vector<ads::AppState>{ads::AppState::Background, ads::AppState::Foreground}));
}
