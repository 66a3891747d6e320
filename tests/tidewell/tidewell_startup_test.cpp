#include <gtest/gtest.h>

#include <string>

#include "engine/native/ad_surface.h"
#include "manager_fixture.h"
#include "sdk/analytics_service.h"
#include "sdk/mediation_client.h"
#include "tidewell/modules/zelvik_ads/tw_zelvik_ads.h"

using namespace manager_test;

namespace {

const std::string kPluginOk = "OnPluginInitializeEvent(true|'Privacy flow completed.')";
const std::string kPluginFailed = "OnPluginInitializeEvent(false|'Privacy flow failed.')";
const std::string kAdMobUp = "OnNetworkInitializeEvent(true|ADMOB";
const std::string kAdMobDown = "OnNetworkInitializeEvent(false|ADMOB";
const std::string kLevelPlayUp = "OnNetworkInitializeEvent(true|LEVELPLAY";
const std::string kLevelPlayDown = "OnNetworkInitializeEvent(false|LEVELPLAY";

using StartupTest = ManagerTest;

// The whole road: consent, AdMob, the start-up app-open shown and closed, then LevelPlay and the
// automatic requests of both adapters.
TEST_F(StartupTest, ConsentLoadsAndTheAppOpenShowsBeforeTheOtherAdaptersStart) {
    Configure(R"({"adNetwork": {"showDuration": 1}})");
    Initialize();
    EXPECT_FALSE(manager->IsInitialized());
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp));
    EXPECT_TRUE(manager->IsInitialized());
    const int plugin = IndexOf(kPluginOk), adMob = IndexOf(kAdMobUp);
    const int shown = IndexOf("OnAppOpenShown"), closed = IndexOf("OnAppOpenClosed");
    ASSERT_GE(plugin, 0);
    EXPECT_LT(plugin, adMob);
    EXPECT_LT(adMob, IndexOf("OnAppOpenLoadSuccess"));
    EXPECT_LT(IndexOf("OnAppOpenLoadSuccess"), shown);
    EXPECT_LT(shown, closed);
    EXPECT_LT(closed, IndexOf(kLevelPlayUp)) << "the other adapters wait for the app-open";
    EXPECT_TRUE(manager->GetComponent<TW_ZelvikAds>());
    EXPECT_TRUE(log.Contains("Showing App Open ad for app startup"));

    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdLoadSuccess", 10));
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdLoadSuccess", 10));
    ASSERT_TRUE(RunUntilCall("OnBannerAdLoadSuccess", 10));
    EXPECT_TRUE(manager->IsAdAvailable(AdType::RewardedVideo));
    // The AdMob adapter serves none of the enabled LevelPlay formats: one refusal each.
    EXPECT_EQ(Count("OnAdEvent(Banner|AdFailedToLoad|'AdType Banner is not supported by ADMOB.')"),
              1);

    // Only the first call starts anything.
    hub.calls.clear();
    Initialize();
    RunSeconds(2);
    EXPECT_EQ(Count("OnPluginInitializeEvent"), 0);
    EXPECT_EQ(Count("OnNetworkInitializeEvent"), 0);
}

// A failed consent flow stops the start-up: no adapters, no analytics; the form that loads
// later goes on from the merge.
TEST_F(StartupTest, ConsentThatFailsStopsTheStartUpUntilTheFormLoads) {
    Configure(R"({"consent": {"latency": 1, "scripts": {"load": [{"error": "offline"}]}}})");
    Initialize();
    ASSERT_TRUE(RunUntilCall(kPluginFailed, 5));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_EQ(IndexOf("OnNetworkInitializeEvent"), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "offline"));
    manager->GenericDesignEvent("too_early");
    EXPECT_TRUE(sdk::analytics::Service::Current().Events().empty());

    ASSERT_TRUE(RunUntilCall(kPluginOk, 5));
    EXPECT_LT(IndexOf(kPluginFailed), IndexOf(kPluginOk));
    EXPECT_TRUE(manager->IsInitialized());
    ASSERT_TRUE(RunUntilCall(kAdMobUp, 5));
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp, 30));
}

TEST_F(StartupTest, NothingReachesAnalyticsWhileConsentKeepsFailing) {
    Configure(R"({"consent": {"scripts": {"load": [{"error": "offline"}, "none"]}}})");
    Initialize();
    ASSERT_TRUE(RunUntilCall(kPluginFailed, 5));
    RunSeconds(5);
    manager->PlayButtonEvent();
    manager->GenericProgressionStart("level_1");
    EXPECT_TRUE(sdk::analytics::Service::Current().Events().empty());
    EXPECT_FALSE(sdk::analytics::Service::Current().IsInitialized());
    EXPECT_EQ(Count("OnPluginInitializeEvent"), 1);
    EXPECT_EQ(IndexOf("OnNetworkInitializeEvent"), -1);
}

// AdMob fails first: no start-up app-open; the pass starts both, and while both keep failing
// one retry pass waits at a time, each starting each adapter once.
TEST_F(StartupTest, BothAdaptersFailingAreRetriedEveryThirtySecondsOneRetryAtATime) {
    Configure(R"({"adNetwork": {"failures": {"start": {"code": 1, "message": "down"}}},
                  "mediation": {"failures": {"start": {"code": 2, "message": "down too"}}}})");
    Initialize();
    ASSERT_TRUE(RunUntilCall(kLevelPlayDown, 5));
    EXPECT_EQ(Count(kAdMobDown), 2) << "the AdMob-first start and the pass";
    EXPECT_EQ(Count("OnAppOpen"), 0);
    const double firstPass = clock().Seconds();
    hub.calls.clear();
    RunSeconds(29);
    EXPECT_EQ(Count("OnNetworkInitializeEvent"), 0);
    RunSeconds(2);
    EXPECT_EQ(Count(kAdMobDown), 1);
    EXPECT_EQ(Count(kLevelPlayDown), 1);
    hub.calls.clear();
    RunSeconds(30);
    EXPECT_EQ(Count(kAdMobDown), 1) << "one retry pass per 30 s, not one per failure";
    EXPECT_EQ(Count(kLevelPlayDown), 1);
    EXPECT_GT(clock().Seconds() - firstPass, 60);
}

// The mediation start fails after the frame the pass started it in: it is retried all the same,
// and its success on the retry loads its formats.
TEST_F(StartupTest, ALateFailureIsRetriedAndTheRetriedAdapterRequestsItsFormats) {
    Configure(R"({"adNetwork": {"showDuration": 1},
                  "mediation": {"latencies": {"start": 2},
                                "scripts": {"start": [{"fail": true, "code": 3, "message": "late"},
                                                      {"fail": false}]}}})");
    Initialize();
    ASSERT_TRUE(RunUntilCall(kLevelPlayDown, 20));
    EXPECT_EQ(Count(kLevelPlayUp), 0);
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp, 40));
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdLoadSuccess", 10));
    ASSERT_TRUE(RunUntilCall("OnRewardedVideoAdLoadSuccess", 10));
    EXPECT_EQ(Count(kLevelPlayDown), 1);
}

// Missing ids never come back in the run: no retry pass for them.
TEST_F(StartupTest, AnAdapterRefusedForMissingIdsIsNotRetried) {
    auto ids = TWSettings::GetLevelPlayIDs();
    ASSERT_TRUE(ids);
    ids->AppKey.reset();
    ASSERT_EQ(TWSettings::Platform(), ZelvikGames::Shared::Platforms::Google);
    TWSettings::Instance()->SetLevelPlayAdUnits_Google(*ids);
    Initialize();
    ASSERT_TRUE(RunUntilCall(kLevelPlayDown, 20));
    hub.calls.clear();
    RunSeconds(70);
    EXPECT_EQ(Count("OnNetworkInitializeEvent"), 0);
}

// The app-open that loads after the first scene change is kept, not shown, and the start-up
// goes on.
TEST_F(StartupTest, AnAppOpenSlowerThanTheSplashIsNotShown) {
    Configure(R"({"adNetwork": {"latencies": {"load": 3}}})");
    engine::SceneManager::Register("Next", [] {});
    Initialize();
    ASSERT_TRUE(RunUntilCall(kAdMobUp, 5));
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp, 20));
    EXPECT_EQ(Count("OnAppOpenShown"), 0);
    EXPECT_TRUE(log.Contains("First App Open ad disabled due to scene change event."));
    EXPECT_TRUE(log.Contains("Unable to show App Open ad because splash scene passed."));
    EXPECT_TRUE(manager->IsAdAvailable(AdType::AppOpen));
}

// A scene change while the start-up app-open shows hides the loader (the time scale set back to
// 1, game time still held by the ad on screen); the step waits for the close.
TEST_F(StartupTest, ASceneChangeWhileTheAppOpenShowsHidesTheLoaderAndTheStepWaits) {
    Configure(R"({"adNetwork": {"showDuration": 4}})");
    engine::SceneManager::Register("Next", [] {});
    Initialize();
    ASSERT_TRUE(RunUntilCall("OnAppOpenShown", 10));
    EXPECT_FLOAT_EQ(engine::Time::setTimeScale(), 0.0001f);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::setTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Count("OnNetworkInitializeEvent(true|LEVELPLAY"), 0);
    ASSERT_TRUE(RunUntilCall("OnAppOpenClosed", 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp, 5));
}

// With the background pause set before the start-up app-open shows, the show ends without an
// event and the start-up still goes on.
TEST_F(StartupTest, AStartUpAppOpenStoppedByTheBackgroundPauseStillStartsTheOtherAdapters) {
    manager->PauseBackgroundAds();
    Initialize();
    ASSERT_TRUE(RunUntilCall(kLevelPlayUp, 20));
    EXPECT_EQ(Count("OnAppOpenShown"), 0);
    EXPECT_EQ(Count("OnAppOpenShowFailed"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Background ads are paused."));
}

// A copy made in a later scene removes itself before its first frame: one loader, the first
// manager's, and the start-up still runs once.
TEST_F(StartupTest, ALaterCopyTakesNoPart) {
    engine::GameObject* copy = world().CreateObject("Tidewell copy");
    copy->AddComponent<Tidewell>();
    RunFrames(2);
    EXPECT_EQ(engine::FindObjectsOfType<Tidewell>().size(), 1u);
    int loaders = 0;
    world().ForEachObject(true, [&](engine::GameObject& go) {
        loaders += go.name() == "Loader";
        return false;
    });
    EXPECT_EQ(loaders, 1);
    Initialize();
    ASSERT_TRUE(RunUntilCall(kAdMobUp, 5));
    EXPECT_EQ(Count(kPluginOk), 1);
}

}  // namespace
