#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "manager_fixture.h"
#include "ui_fixture.h"

using namespace manager_test;

namespace {

// Started as the game starts it, every format loaded (the start-up app-open shown and closed,
// and loaded again after it), hub calls cleared.
class ServingTest : public ManagerTest {
  protected:
    void StartKit(const std::string& config = "{}") {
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
    // Shown first, so the request (1 s later) finds nothing loaded.
    manager->ShowAd(AdType::RewardedVideo, PlacementNames::LevelComplete);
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
    manager->ShowAd(AdType::MediumRectangle, PlacementNames::PauseScreen);
    RunFrames(2);
    EXPECT_EQ(Count("OnAdEvent(MediumRectangle|AdFailedToShow|'MediumRectangle failed to show for "
                    "placement MediumRectangle due to unavailability/expiry.')"),
              1);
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

}  // namespace
