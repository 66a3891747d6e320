#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "manager_fixture.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/modules/ad_break/tw_ad_break.h"

using namespace manager_test;

namespace {

// The kit started on the stand-ins with every format loaded; the ad break comes from the
// manager's template as the game starts it.
class AdBreakTest : public ManagerTest {
  protected:
    void StartKit() {
        // The pass timings alone decide here, not the kit's gap between full-screen ads.
        TWSettings::Instance()->SetFullScreenAdGap(0);
        Configure(R"({"adNetwork": {"showDuration": 0.5}, "mediation": {"showDuration": 0.5}})");
        Initialize();
        ASSERT_TRUE(RunUntilCall("OnNetworkInitializeEvent(true|LEVELPLAY", 30));
        ASSERT_TRUE(RunUntil(
            [&] {
                return manager->IsAdAvailable(AdType::Interstitial) &&
                       manager->IsAdAvailable(AdType::InterstitialSecondary);
            },
            3000));
        // Let the start-up app-open ad and its time scale settle.
        RunSeconds(2);
        engine::Time::SetTimeScale(1.0f);
        TWSettings::Instance()->SetRemoteConfig(false);
        hub.calls.clear();
    }
    TW_AdBreak* Start() {
        manager->StartAdBreak();
        engine::GameObject* go = engine::GameObject::Find("AdBreak");
        breakComponent = go ? go->GetComponent<TW_AdBreak>() : nullptr;
        return breakComponent;
    }
    // Clock seconds, from now, at which `pred` first holds; -1 when not within `limit`.
    double Until(const std::function<bool()>& pred, double limit) {
        const double start = clock().Seconds();
        RunUntil([&] { return pred() || clock().Seconds() - start >= limit; });
        return pred() ? clock().Seconds() - start : -1;
    }
    std::function<bool()> Logged(std::string text) {
        return [this, text] { return log.Contains(text); };
    }
    engine::GameObject* Panel() { return breakComponent->adBreakPanel.Get(); }
    std::string PanelText() { return breakComponent->adBreakText.Get()->text; }
    TW_AdBreak* breakComponent = nullptr;
};

// Designer defaults, no input: 5 s interval, 30 s input wait, three one-second countdown texts,
// the show at the pause scale, and on its close the default scale, growth and the next pass.
TEST_F(AdBreakTest, APassWithoutInputRunsItsTimelineAndTheCloseGrowsTheInterval) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_NEAR(
        Until(Logged("Initial timer complete. Now waiting for user input for 30 seconds"), 10), 5.0,
        0.05);
    EXPECT_NEAR(Until(Logged("No User input detected after 30 seconds timeout"), 40), 30.0, 0.05);
    std::vector<std::string> texts;
    std::vector<double> at;
    const double start = clock().Seconds();
    RunUntil([&] {
        if (Panel()->activeSelf() && (texts.empty() || texts.back() != PanelText())) {
            texts.push_back(PanelText());
            at.push_back(clock().Seconds() - start);
        }
        return IndexOf("OnInterstitialAdShownEvent(GameplayInterval") >= 0 ||
               clock().Seconds() - start > 10;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Ad break coming in 3s", "Ad break coming in 2s",
                                               "Ad break coming in 1s"}));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 1.0, 0.05);
    EXPECT_NEAR(at[2] - at[1], 1.0, 0.05);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(b->IsRunning());
    // The ad break's write; the ad on screen holds game time still.
    EXPECT_FLOAT_EQ(engine::Time::setTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent(GameplayInterval", 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Count("OnAdBreakClosed(GameplayInterval"), 1);
    EXPECT_FLOAT_EQ(manager->AdBreakIntervalIncrement(), 5.0f);
    EXPECT_TRUE(b->IsRunning());
    EXPECT_FLOAT_EQ(b->AdjustedInterval(), 10.0f);
}

// A touch already held when the input wait begins ends it on its first frame; a key going down
// during the wait ends it in that frame.
TEST_F(AdBreakTest, InputEndsTheInputWaitAtOnce) {
    StartKit();
    auto& input = engine::Input::Scripted();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    RunSeconds(4);
    input.SetTouch(0, {10, 10});
    EXPECT_NEAR(Until(Logged("User input detected, proceeding to show countdown."), 3), 1.0, 0.05);
    input.EndTouch(0);
    b->StopRoutine();
    RunFrames(1);

    log.Clear();
    b->StartRoutine();
    RunSeconds(7);
    ASSERT_TRUE(log.Contains("Now waiting for user input"));
    EXPECT_FALSE(log.Contains("User input detected"));
    input.Press(engine::KeyCode::Space);
    RunFrames(1);
    input.Release(engine::KeyCode::Space);
    EXPECT_TRUE(log.Contains("User input detected, proceeding to show countdown."));
}

// Pausing freezes the interval timer and the countdown second (panel kept visible); resuming
// continues from the same elapsed time. A start while a pass runs logs the base interval only.
TEST_F(AdBreakTest, PauseFreezesTheIntervalAndTheCountdownAndASecondStartChangesNothing) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    RunSeconds(2);
    manager->PauseAdBreak();
    EXPECT_TRUE(b->IsPaused());
    RunSeconds(20);
    EXPECT_FALSE(log.Contains("Initial timer complete"));
    manager->StartAdBreak();
    EXPECT_TRUE(log.Contains("TW_AdBreak: 5 seconds initial timer is already running."));
    EXPECT_TRUE(b->IsPaused());
    manager->ResumeAdBreak();
    EXPECT_NEAR(Until(Logged("Initial timer complete"), 10), 3.0, 0.05);

    engine::Input::Scripted().SetTouch(0, {10, 10});
    ASSERT_GE(Until([&] { return Panel()->activeSelf(); }, 2), 0);
    engine::Input::Scripted().EndTouch(0);
    manager->PauseAdBreak();
    RunSeconds(10);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(PanelText(), "Ad break coming in 3s");
    EXPECT_EQ(Count("OnInterstitialAdShownEvent"), 0);
    manager->ResumeAdBreak();
    EXPECT_GE(Until([&] { return PanelText() == "Ad break coming in 2s"; }, 1.1), 0);
}

// Growth per close up to the cap, and a cap at or below the base that never grows.
TEST_F(AdBreakTest, EachCloseGrowsTheIntervalUpToItsCap) {
    struct Case {
        float base, increment, threshold;
        std::vector<float> intervals;  // of the passes that follow each close
    };
    const std::vector<Case> cases = {
        {5, 5, 30, {10, 15, 20, 25, 30, 30}},
        {5, 10, 12, {12, 12}},
        {20, 5, 20, {20, 20}},
    };
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    b->StopRoutine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        manager->SetAdBreakIntervalIncrement(0);
        b->intervalBeforeCountdown = c.base;
        b->intervalIncrement = c.increment;
        b->intervalIncrementThreshold = c.threshold;
        hub.calls.clear();
        std::vector<float> seen;
        for (size_t i = 0; i < c.intervals.size(); ++i) {
            // Any GameplayInterval interstitial counts like the ad break's own.
            manager->ShowAd(AdType::Interstitial, PlacementNames::GameplayInterval);
            ASSERT_TRUE(RunUntil([&] {
                return Count("OnInterstitialAdCloseEvent(GameplayInterval") ==
                       static_cast<int>(i + 1);
            }));
            seen.push_back(b->AdjustedInterval());
            b->StopRoutine();
        }
        EXPECT_EQ(seen, c.intervals);
        EXPECT_EQ(Count("OnAdBreakClosed(GameplayInterval"), static_cast<int>(c.intervals.size()));
        if (c.threshold <= c.base) {
            EXPECT_FLOAT_EQ(manager->AdBreakIntervalIncrement(), 0.0f);
        }
    }
    EXPECT_TRUE(log.Contains("TW_AdBreak: Ad closed - Maximum interval threshold (20s) reached."));
    EXPECT_TRUE(
        log.Contains("TW_AdBreak: Ad closed - Incrementing interval by 5 seconds, new "
                     "total interval is now 30 seconds."));
}

// An interstitial for another placement stops the pass at the pause scale; its close restores
// the default scale and starts a fresh, unpaused pass without growth.
TEST_F(AdBreakTest, AShowForAnotherPlacementRestartsThePass) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    RunSeconds(3);
    manager->PauseAdBreak();
    manager->ShowAd(AdType::Interstitial, PlacementNames::PauseScreen);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(PauseScreen", 5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "TW_AdBreak: Ad shown for a different placement: PauseScreen - Ad "
                             "break will be restarted."));
    EXPECT_FALSE(b->IsRunning());
    // The ad break's write; the ad on screen holds game time still.
    EXPECT_FLOAT_EQ(engine::Time::setTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent(PauseScreen", 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(b->IsRunning());
    EXPECT_FALSE(b->IsPaused());
    EXPECT_EQ(Count("OnAdBreakClosed"), 0);
    EXPECT_FLOAT_EQ(manager->AdBreakIntervalIncrement(), 0.0f);
}

// A pause screen sets its scale and asks for an interstitial that is refused: the failure leaves
// the pause scale and starts a pass.
TEST_F(AdBreakTest, AFailedShowLeavesThePauseScale) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    b->StopRoutine();
    engine::Time::SetTimeScale(0.01f);
    manager->ShowAd(AdType::Interstitial, PlacementNames::LevelFailed);
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShowFailed(LevelFailed", 5));
    RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
    EXPECT_TRUE(b->IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TW_AdBreak: Ad failed to show: "));
}

// With the remote switch on, the backend's timings replace the designer's; without a record
// the designer timings stay, with one warning.
TEST_F(AdBreakTest, RemoteTimingsReplaceTheDesignerOnesOnlyWhenARecordExists) {
    StartKit();
    TWSettings::Instance()->SetRemoteConfig(true);
    TW_RemoteConfig* remote = TW_RemoteConfig::Instance();
    ASSERT_NE(remote, nullptr);
    remote->SetData(RemoteData{});
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->intervalBeforeCountdown, 40.0f);
    EXPECT_FLOAT_EQ(b->intervalIncrement, 30.0f);
    EXPECT_FLOAT_EQ(b->intervalIncrementThreshold, 150.0f);
    EXPECT_FLOAT_EQ(b->maxWaitForInput, 180.0f);
    engine::Destroy(&b->gameObject());
    RunFrames(1);

    remote->SetData(std::nullopt);
    b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->intervalBeforeCountdown, 5.0f);
    EXPECT_FLOAT_EQ(b->maxWaitForInput, 30.0f);
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning &&
            line.message.find("TW_AdBreak: Remote config is on") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

// A disabled placement starts nothing.
TEST_F(AdBreakTest, ADisabledPlacementStartsNothing) {
    auto project = std::make_shared<Project>();
    project->AdPlacements = std::vector<AdPlacement>{{false, "GameplayInterval", 0}};
    TWSettings::SetProjectData(project);
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsRunning());
}

}  // namespace

// While the game says its level has ended, a pass shows no countdown and asks for no ad, also
// when the level ends during the countdown; the next pass after that asks again.
TEST_F(AdBreakTest, NoCountdownOrAdWhileTheGameHoldsGameplayAds) {
    StartKit();
    bool ended = true;
    manager->SetGameplayIntervalHold([&] { return ended; });
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    EXPECT_GT(Until(Logged("Gameplay is over, no ad break shown."), 40), 0);
    EXPECT_FALSE(b->IsRunning());
    RunSeconds(5);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Count("OnInterstitialAdShownEvent"), 0);

    ended = false;
    log.Clear();
    Start();
    EXPECT_GT(Until([&] { return Panel()->activeSelf(); }, 40), 0);
    ended = true;
    EXPECT_GT(Until(Logged("Gameplay is over, no ad break shown."), 5), 0);
    RunSeconds(3);
    EXPECT_EQ(Count("OnInterstitialAdShownEvent"), 0);

    ended = false;
    Start();
    EXPECT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(GameplayInterval", 45));
}

// Destroyed with its scene while a pass runs, the ad break says it stopped the pass; without a
// pass it says none was running.
TEST_F(AdBreakTest, TeardownSaysWhetherAPassWasRunning) {
    for (bool running : {true, false}) {
        TW_AdBreak* b = Start();
        ASSERT_NE(b, nullptr);
        if (!running) b->StopRoutine();
        RunFrames(2);
        log.Clear();
        engine::Destroy(&b->gameObject());
        RunFrames(1);
        EXPECT_EQ(log.Contains("TW_AdBreak: Ad break routine stopped."), running) << running;
        EXPECT_EQ(log.Contains("no routine was running.."), !running) << running;
    }
}

// The popup's objects destroyed while a pass counts down: the pass goes on without them and its
// interstitial still shows; a pass started afterwards runs to its show as well.
TEST_F(AdBreakTest, APopupDestroyedDuringThePassLeavesThePassRunning) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    ASSERT_GT(Until([&] { return Panel() && Panel()->activeSelf(); }, 40), 0);
    engine::Destroy(Panel());
    RunFrames(1);
    EXPECT_EQ(b->adBreakPanel.Get(), nullptr);
    EXPECT_EQ(b->adBreakText.Get(), nullptr);
    EXPECT_TRUE(b->IsRunning());
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(GameplayInterval", 5));
    ASSERT_TRUE(RunUntilCall("OnInterstitialAdCloseEvent(GameplayInterval", 10));

    hub.calls.clear();
    b->StopRoutine();
    b->StartRoutine();
    EXPECT_TRUE(RunUntilCall("OnInterstitialAdShownEvent(GameplayInterval", 60));
}

// The manager destroyed while a pass counts down: the ad break holds it weakly, so the pass ends
// its countdown asking nothing of it, shows nothing and makes no manager anew.
TEST_F(AdBreakTest, AManagerDestroyedDuringThePassEndsThePassQuietly) {
    StartKit();
    TW_AdBreak* b = Start();
    ASSERT_NE(b, nullptr);
    ASSERT_GT(Until([&] { return Panel()->activeSelf(); }, 40), 0);
    engine::Destroy(&manager->gameObject());
    manager = nullptr;
    RunFrames(1);
    EXPECT_TRUE(b->IsRunning());
    EXPECT_GT(Until(Logged("TW_AdBreak: Countdown complete, Now showing ad."), 5), 0);
    EXPECT_FALSE(b->IsRunning());
    RunSeconds(2);
    EXPECT_EQ(Count("OnInterstitialAdShownEvent"), 0);
    EXPECT_EQ(engine::FindObjectOfType<Tidewell>(), nullptr);
}
