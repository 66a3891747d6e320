#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/native/ad_surface.h"
#include "engine/ui/ui.h"
#include "manager_fixture.h"
#include "tidewell/core/remote/remote_data.h"
#include "tidewell/networks/tw_level_play.h"
#include "ui_fixture.h"

using namespace manager_test;

namespace {

// Started as the game starts it, every format loaded (the start-up app-open shown and closed,
// and loaded again after it), hub calls cleared.
class ServingTest : public ManagerTest {
  protected:
    // The kit's gap between full-screen ads is off unless a test is about it.
    void StartKit(const std::string& config = "{}", float gap = 0) {
        TWSettings::Instance()->SetFullScreenAdGap(gap);
        Configure(config);
        Initialize();
        ASSERT_TRUE(RunUntilCall("OnNetworkInitializeEvent(true|LEVELPLAY", 30));
        ASSERT_TRUE(RunUntil(
            [&] {
                return manager->IsAdAvailable(AdType::Interstitial) &&
                       manager->IsAdAvailable(AdType::InterstitialSecondary) &&
                       manager->IsAdAvailable(AdType::RewardedVideo) &&
                       manager->IsAdAvailable(AdType::AppOpen);
            },
            3000));
        hub.calls.clear();
    }
    // Times (clock seconds) at which hub calls with `prefix` happened, from now on.
    void Time(const std::string& prefix) {
        hub.onCall = [this, prefix](const std::string& c) {
            if (c.rfind(prefix, 0) == 0) times.push_back(clock().Seconds());
        };
    }
    void Background() {
        world().NotifyPause(true);
        world().NotifyPause(false);
        RunFrames(2);
    }
    std::vector<double> times;
};

constexpr const char* kFast = R"({"adNetwork": {"showDuration": 0.5},
                                  "mediation": {"showDuration": 0.5}})";

// With adapter logs off the refusal has no text: the code alone keeps it from being retried or
// reported.
TEST_F(ServingTest, AlreadyRefusalsWithLogsOffAreNeitherRetriedNorReported) {
    TWSettings::SetLogs(false);
    StartKit(kFast);
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::AppOpen})
        manager->RequestAd(type, PlacementNames::LevelComplete);
    RunSeconds(90);
    EXPECT_EQ(Count("OnAdEvent"), 0) << (hub.calls.empty() ? "" : hub.calls.front());
    EXPECT_TRUE(manager->IsAdAvailable(AdType::RewardedVideo));
}

// Each failure doubles the wait, from 5 s up to 60 s, and says so with a plain number.
TEST_F(ServingTest, LoadFailuresBackOffFromFiveToSixtySeconds) {
    StartKit(kFast);
    Configure(R"({"mediation": {"failures": {"load": {"code": 509, "message": "No fill"}}}})");
    Time("OnAdEvent(RewardedVideo|AdFailedToLoad");
    // Dropped first, so the request (1 s later) finds nothing loaded.
    manager->DestroyAd(AdType::RewardedVideo);
    manager->RequestAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
    RunSeconds(5 + 10 + 20 + 40 + 60 + 60 + 10);
    std::vector<std::string> delays;
    for (const std::string& c : hub.calls) {
        const auto at = c.find("It will be requested again after ");
        if (c.rfind("OnAdEvent(RewardedVideo|AdFailedToLoad", 0) == 0 && at != std::string::npos)
            delays.push_back(c.substr(at + 33, c.find(' ', at + 33) - at - 33));
    }
    ASSERT_GE(delays.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(delays.begin(), delays.begin() + 6),
              (std::vector<std::string>{"5", "10", "20", "40", "60", "60"}));
    ASSERT_GE(times.size(), 4u);
    EXPECT_GE(times[1] - times[0], 5.0);
    EXPECT_GE(times[2] - times[1], 10.0);
    EXPECT_GE(times[3] - times[2], 20.0);
}

// The primary cools down after its close: the next ask is served by the secondary, without the
// half-second wait, with the interstitial events, its own background pause and its own
// re-request.
TEST_F(ServingTest, InterstitialDuringTheCooldownIsTheSecondary) {
    StartKit(kFast);
    manager->ShowAd(AdType::Interstitial, PlacementNames::GameplayInterval);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent", 5));
    RunSeconds(2.5);  // the close's own background pause is over
    ASSERT_TRUE(manager->IsAdAvailable(AdType::AppOpen));
    hub.calls.clear();
    manager->ShowAd(AdType::Interstitial, PlacementNames::GameplayInterval);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(GameplayInterval", 2));
    EXPECT_TRUE(
        log.Contains("Primary interstitial is on cooldown for 60 seconds. Switching to secondary "
                     "interstitial."));
    EXPECT_TRUE(
        log.Contains("Showing InterstitialSecondary using LEVELPLAY for placement "
                     "GameplayInterval."));
    Background();
    EXPECT_EQ(Count("OnAppOpenShown"), 0) << "no app-open over the secondary";
    EXPECT_TRUE(log.Contains("App state changed to: Foreground and pauseBackgroundAds [True]"));
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent", 5));
    ASSERT_TRUE(RunUntilCall("OnAdEvent(InterstitialSecondary|AdLoaded", 10));
}

// The half-second before a ready primary is shown is real time, also with the game paused.
TEST_F(ServingTest, APrimaryInterstitialWaitsHalfASecondOfRealTimeAtPauseTimeScale) {
    StartKit(kFast);
    engine::Time::SetTimeScale(0.01f);
    const double asked = clock().Seconds();
    manager->ShowAd(AdType::Interstitial, PlacementNames::PauseScreen);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Showing Interstitial using LEVELPLAY"); }));
    EXPECT_GE(clock().Seconds() - asked, 0.5);
    EXPECT_LT(clock().Seconds() - asked, 0.6);
}

// Back in the foreground a loaded app-open shows, except while a full-screen ad runs and for
// 2 s of game time after it closed.
TEST_F(ServingTest, ForegroundShowsAnAppOpenUnlessBackgroundAdsArePaused) {
    StartKit(kFast);
    Background();
    ASSERT_TRUE(RunUntilCall("OnAppOpenShown", 2));
    ASSERT_TRUE(RunUntilCall("OnAppOpenClosed", 5));
    ASSERT_TRUE(RunUntil([&] { return manager->IsAdAvailable(AdType::AppOpen); }, 1200));

    hub.calls.clear();
    manager->ShowAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdShownEvent", 2));
    Background();
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdCompleted", 5));
    Background();
    EXPECT_EQ(Count("OnAppOpenShown"), 0);
    RunSeconds(2.1);
    Background();
    EXPECT_TRUE(RunUntilCall("OnAppOpenShown", 2));
}

// A show that fails for unavailability hides the loader; the time scale goes back to 1 only
// when the loader was up, so the pause screen keeps its own.
TEST_F(ServingTest, AnUnavailableShowResetsTheTimeScaleOnlyWhenTheLoaderShowed) {
    engine::Time::SetTimeScale(0.01f);
    log.Clear();
    manager->ShowAd(AdType::MediumRectangle, PlacementNames::PauseScreen);
    RunFrames(2);
    EXPECT_EQ(Count("OnAdEvent(MediumRectangle|AdFailedToShow|'MediumRectangle failed to show for "
                    "placement MediumRectangle due to unavailability/expiry.')"),
              1);
    EXPECT_TRUE(log.Contains("Toggling Ad loader state to : False"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);

    manager->ToggleAdLoader(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    manager->ShowAd(AdType::Interstitial, PlacementNames::PauseScreen);
    RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The serving rule sees the placement the type is shown at, not the caller's.
TEST_F(ServingTest, ServingRulesAndPlacementReplacement) {
    struct Case {
        AdType type;
        PlacementNames asked;
        bool advertisements;
        std::string expected;
    };
    const Case cases[] = {
        {AdType::Banner, PlacementNames::LevelFailed, true,
         "OnAdEvent(Banner|AdFailedToShow|'Banner failed to show for placement Banner due to"},
        {AdType::Interstitial, PlacementNames::LevelFailed, true,
         "OnAdEvent(Interstitial|AdFailedToShow|'Interstitial failed to show for placement "
         "LevelFailed.')"},
        {AdType::RewardedVideo, PlacementNames::LevelFailed, false,
         "OnAdEvent(RewardedVideo|AdFailedToShow|'RewardedVideo failed to show for placement "
         "LevelFailed due to"},
        {AdType::NativeOverlay, PlacementNames::MainMenu, false,
         "OnAdEvent(NativeOverlay|AdFailedToShow|'NativeOverlay failed to show for placement "
         "NativeOverlay.')"},
    };
    for (const Case& c : cases) {
        advertisements = c.advertisements;
        hub.calls.clear();
        manager->ShowAd(c.type, c.asked);
        RunFrames(2);
        EXPECT_EQ(Count(c.expected), 1) << c.expected;
    }
}

// The banner hidden by an app-open comes back once, after its close or its failure to show.
TEST_F(ServingTest, TheBannerHiddenByAnAppOpenIsRestoredOnce) {
    StartKit(R"({"adNetwork": {"showDuration": 0.5, "scripts": {"appOpenShow":
                 [{}, {}, {"fail": true, "message": "broken"}]}}, "mediation": {"showDuration": 0.5}})");
    manager->ShowAd(AdType::Banner, PlacementNames::MainMenu);
    ASSERT_TRUE(RunUntilCall("OnBannerAdShown", 3));
    for (const char* end : {"OnAppOpenClosed", "OnAppOpenShowFailed"}) {
        ASSERT_TRUE(RunUntil([&] { return manager->IsAdAvailable(AdType::AppOpen); }, 1200));
        hub.calls.clear();
        Background();
        ASSERT_TRUE(RunUntilCall(end, 5)) << end;
        RunFrames(3);
        EXPECT_EQ(Count("OnBannerAdHidden"), IndexOf("OnAppOpenShown") >= 0 ? 1 : 0) << end;
        EXPECT_EQ(Count("OnBannerAdShown"), Count("OnBannerAdHidden")) << end;
    }
    // Without a banner to hide, the next close restores nothing.
    RunSeconds(1);
    manager->HideAd(AdType::Banner);
    RunFrames(2);
    ASSERT_TRUE(RunUntil([&] { return manager->IsAdAvailable(AdType::AppOpen); }, 1200));
    hub.calls.clear();
    Background();
    ASSERT_TRUE(RunUntilCall("OnAppOpenClosed", 5));
    RunFrames(3);
    EXPECT_EQ(Count("OnBannerAdShown"), 0);
}

// A presentation failure reported by the adapter empties the format: it is loaded again 5 s
// later, as after a close.
TEST_F(ServingTest, APresentationFailureIsRequestedAgainAfterFiveSeconds) {
    StartKit(R"({"adNetwork": {"showDuration": 0.5}, "mediation": {"showDuration": 0.5,
                 "scripts": {"rewardedShow": [{"fail": true, "message": "broken"}]}}})");
    Time("OnRewardedVideoAdShowFailed");
    manager->ShowAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdShowFailed", 3));
    EXPECT_FALSE(manager->IsAdAvailable(AdType::RewardedVideo));
    Time("OnRewardedVideoAdLoadSuccess");
    const double failedAt = clock().Seconds();
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdLoadSuccess", 10));
    EXPECT_GE(clock().Seconds() - failedAt, 5.0);
    EXPECT_TRUE(manager->IsAdAvailable(AdType::RewardedVideo));
}

// The loader covers the screen and takes every touch while it shows; hidden, it lets them through.
TEST_F(ServingTest, TheLoaderBlocksTouchesOnTheScreensUnderIt) {
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::Canvas>();
    engine::GameObject* go = test_support::MakeRect(screen, "Play", {800, 400, 300, 200});
    go->AddComponent<engine::Image>();
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    RunFrames(1);
    manager->ToggleAdLoader(true);
    engine::EventSystem::current().Click({900, 500});
    RunFrames(1);
    EXPECT_EQ(clicks, 0);
    manager->ToggleAdLoader(false);
    engine::EventSystem::current().Click({900, 500});
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ServingTest, AnAdBreakTemplateWithoutItsComponentStartsNothingAndControlsAreSkipped) {
    engine::Resources::RegisterTemplate(std::string(Tidewell::kAdBreakTemplate),
                                        [] { return engine::GameObject::Create("Empty"); });
    const int before = log.Count(engine::LogLevel::Error);
    manager->StartAdBreak();
    manager->PauseAdBreak();
    manager->ResumeAdBreak();
    manager->StopAdBreak();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), before);
    EXPECT_EQ(engine::GameObject::Find("AdBreak"), nullptr);
}

// A run whose build registers no ad-break template: the manager's controls log one error naming
// it and do nothing else.
TEST_F(ServingTest, AnAdBreakWithoutItsTemplateLogsOneErrorNamingIt) {
    engine::World bare(std::make_unique<engine::VirtualClock>());
    Tidewell::ResetAccessPoint();
    auto* alone = engine::GameObject::Create("Tidewell")->AddComponent<Tidewell>();
    const int before = log.Count(engine::LogLevel::Error);
    alone->StartAdBreak();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), before + 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Tidewell::kAdBreakTemplate));
    alone->PauseAdBreak();
    alone->ResumeAdBreak();
    alone->StopAdBreak();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), before + 1);
}

// A show asked for while the same format is on screen is refused; the ad on screen is neither
// replaced nor destroyed: it closes (the reward comes), its cooldown starts, and it is loaded
// again after its close.
TEST_F(ServingTest, ASecondShowOfAFormatOnScreenLeavesTheFirstToClose) {
    struct Case {
        AdType type;
        int framesApart;
        std::string closed;
    };
    const Case cases[] = {
        {AdType::Interstitial, 5, "OnInterstitialAdCloseEvent(LevelComplete"},
        {AdType::RewardedVideo, 0, "OnRewardedVideoAdCompleted(LevelComplete"},
    };
    StartKit(R"({"adNetwork": {"showDuration": 12}, "mediation": {"showDuration": 12}})");
    for (const Case& c : cases) {
        const std::string type(ToString(c.type));
        hub.calls.clear();
        manager->ShowAd(c.type, PlacementNames::LevelComplete);
        RunFrames(c.framesApart);
        manager->ShowAd(c.type, PlacementNames::LevelComplete);
        ASSERT_TRUE(RunUntilCall(c.closed, 20)) << type;
        EXPECT_EQ(Count("OnAdEvent(" + type + "|AdShown"), 1) << type;
        EXPECT_EQ(Count("OnAdEvent(" + type + "|AdFailedToShow"), 1) << type;
        EXPECT_EQ(Count("OnAdEvent(" + type + "|AdLoaded"), 0) << "no load while it showed";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, type +
                                                                " failed to show for placement "
                                                                "LevelComplete: " +
                                                                type + " is already showing."))
            << type;
        ASSERT_TRUE(RunUntilCall("OnAdEvent(" + type + "|AdLoaded", 10)) << type;
    }
    EXPECT_EQ(Count("OnAdEvent(RewardedVideo|AdRewarded"), 1);
    EXPECT_TRUE(log.Contains("primary cooldown for Interstitial started"));
}

// While one full-screen ad is on screen every other full-screen format is refused with its
// Warning and AdFailedToShow, so callers waiting on it go on; an app-open is held back by the
// background pause. The app-open's loader stays up and nothing is loaded meanwhile.
TEST_F(ServingTest, NoTwoFullScreenAdsAreOnScreenAtOnce) {
    StartKit(R"({"adNetwork": {"showDuration": 3}, "mediation": {"showDuration": 3}})");
    auto& surface = engine::AdSurface::current();
    manager->ShowAd(AdType::AppOpen, PlacementNames::AppOpen);
    ASSERT_TRUE(RunUntilCall("OnAppOpenShown", 2));
    engine::GameObject* loader = engine::GameObject::Find("Loader");
    ASSERT_NE(loader, nullptr);
    for (AdType type : {AdType::Interstitial, AdType::RewardedVideo, AdType::AppOpen}) {
        manager->ShowAd(type, PlacementNames::LevelComplete);
        RunFrames(40);
        EXPECT_EQ(surface.panels().size(), 1u);
        EXPECT_TRUE(loader->activeSelf()) << ToString(type);
    }
    EXPECT_EQ(Count("OnInterstitialAdShowFailed(LevelComplete|'Interstitial failed to show for "
                    "placement LevelComplete: AppOpen is already showing.')"),
              1);
    EXPECT_EQ(Count("OnRewardedVideoAdShowFailed(LevelComplete|'RewardedVideo failed to show for "
                    "placement LevelComplete: AppOpen is already showing.')"),
              1);
    EXPECT_EQ(Count("OnAppOpenShowFailed"), 0);
    EXPECT_TRUE(log.Contains("App Open ad not shown. Background ads are paused."));
    ASSERT_TRUE(RunUntilCall("OnAppOpenClosed", 5));
    EXPECT_EQ(surface.mostPanelsAtOnce(), 1);
    // The refusals started no load: only the app-open's own close loads again.
    RunSeconds(8);
    EXPECT_EQ(Count("OnAdEvent(Interstitial|AdLoaded"), 0);
    EXPECT_EQ(Count("OnAdEvent(RewardedVideo|AdLoaded"), 0);
    EXPECT_EQ(Count("OnAdEvent(AppOpen|AdLoaded"), 1);
}

// An adapter destroyed while its interstitial shows and a load of it waits: its show never
// reports, the hold and the one-show rule let go, the waiting load ends without a word, and the
// kit serves on through the other adapter; the lost adapter's formats are unavailable.
TEST_F(ServingTest, AnAdapterDestroyedDuringAShowLeavesTheKitServing) {
    StartKit(R"({"adNetwork": {"showDuration": 1}, "mediation": {"showDuration": 12}})");
    manager->ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(LevelComplete", 3));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The load is past its first checks and waits out its delay when the adapter goes.
    manager->RequestAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
    RunFrames(3);
    engine::Destroy(manager->GetComponent<TW_LevelPlay>());
    RunSeconds(3);
    EXPECT_EQ(manager->GetComponent<TW_LevelPlay>(), nullptr);
    EXPECT_FALSE(manager->FullScreenAdOnScreen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Count("OnInterstitialAdCloseEvent"), 0);
    EXPECT_EQ(Count("OnAdEvent(RewardedVideo"), 0);
    EXPECT_FALSE(manager->IsAdAvailable(AdType::Interstitial));

    hub.calls.clear();
    manager->ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShowFailed(LevelComplete", 3));
    manager->ShowAd(AdType::AppOpen, PlacementNames::AppOpen);
    ASSERT_TRUE(RunUntilCall("OnAppOpenShown", 3));
    ASSERT_TRUE(RunUntilCall("OnAppOpenClosed", 5));
    RunSeconds(8);
    EXPECT_EQ(Count("OnAdEvent(AppOpen|AdLoaded"), 1);
}

// Pacing: within the gap after any full-screen ad closed (the start-up app-open included) no
// interstitial or app-open is shown, also not through the secondary unit while the primary cools
// down; a rewarded video the player asked for is.
TEST_F(ServingTest, FullScreenAdsKeepTheGapAcrossTheKit) {
    StartKit(kFast, 30);
    // The menu that follows the start-up app-open gets no interstitial.
    manager->ShowAd(AdType::Interstitial, PlacementNames::MainMenu);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShowFailed(MainMenu", 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Interstitial failed to show for placement MainMenu: the last "
                             "full-screen ad closed "));
    RunSeconds(30);
    hub.calls.clear();
    manager->ShowAd(AdType::Interstitial, PlacementNames::MainMenu);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent(MainMenu", 3));

    hub.calls.clear();
    manager->ShowAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdCompleted", 3)) << "the player's own ask";
    const double closed = clock().Seconds();
    RunSeconds(2.5);  // past the background pause of the rewarded video
    for (PlacementNames p : {PlacementNames::LevelComplete, PlacementNames::AppOpen}) {
        manager->ShowAd(p == PlacementNames::AppOpen ? AdType::AppOpen : AdType::Interstitial, p);
        RunFrames(40);
    }
    EXPECT_TRUE(log.Contains("Primary interstitial is on cooldown"));
    EXPECT_EQ(Count("OnInterstitialAdShowFailed(LevelComplete|'InterstitialSecondary failed to "
                    "show for placement LevelComplete: the last full-screen ad closed"),
              1);
    EXPECT_EQ(Count("OnAppOpenShowFailed(AppOpen"), 1);
    EXPECT_EQ(Count("OnInterstitialAdShownEvent"), 0);
    // The gap runs from the rewarded video's close.
    RunSeconds(29 - (clock().Seconds() - closed));
    hub.calls.clear();
    manager->ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    RunFrames(5);
    EXPECT_EQ(Count("OnInterstitialAdShowFailed"), 1);
    RunSeconds(5);
    hub.calls.clear();
    manager->ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    EXPECT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(LevelComplete", 2));
}

// The loader's delayed hide waits two seconds of real time and leaves the time scale alone.
TEST_F(ServingTest, DisableAdLoaderHidesTheLoaderLaterAndLeavesTheTimeScale) {
    manager->ToggleAdLoader(true);
    engine::GameObject* loader = engine::GameObject::Find("Loader");
    ASSERT_NE(loader, nullptr);
    manager->StartCoroutine(manager->DisableAdLoader());
    RunFrames(100);  // 1.67 s of real time, a moment of game time at the loader's scale
    EXPECT_TRUE(loader->activeSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
}

}  // namespace

namespace {

// What a publisher ships: the packaged gap is at least 30 s, and every store's record keeps the
// primary cooldown and the gameplay interval no shorter than it.
TEST_F(ServingTest, ThePackagedAndSampleTimersKeepAtLeastTheGap) {
    const float gap = TWSettings::GetFullScreenAdGap();
    EXPECT_GE(gap, 30.0f);
    for (const char* store : {"Google", "Apple", "Amazon", "UDP"}) {
        SCOPED_TRACE(store);
        const auto text =
            engine::Resources::LoadText(std::string("dev-backend/SampleProject_") + store);
        ASSERT_TRUE(text);
        Project record;
        ASSERT_TRUE(engine::Json::ReadBackend(*text, record));
        ASSERT_TRUE(record.AdConfigs);
        for (const auto& config : *record.AdConfigs) {
            ASSERT_TRUE(config.ConfigData);
            EXPECT_GE(config.ConfigData->AdTimer, gap);
            const auto timing =
                RemoteData::FromBackendText(config.ConfigData->RemoteConfig.value_or(""));
            ASSERT_TRUE(timing);
            EXPECT_GE(timing->GameplayAdInterval, gap);
        }
    }
}

}  // namespace
