#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "kilnworks/game_manager.h"
#include "race/ad_interval_manager.h"
#include "race/info_button.h"
#include "test_world.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/core/tidewell_events.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Shared::PlacementNames;
using GameState = GameManager::GameState;

namespace {

// The interval manager with its popup and text, in a run whose ad kit is not started: every show
// it asks for is refused at once, and the refusal starts the next interval as a close does.
class AdIntervalTest : public WorldTest {
  protected:
    void Build(bool remote = false) {
        GameManager::Instance();
        if (remote) config = GameObject::Create("Remote")->AddComponent<TW_RemoteConfig>();
        popup = GameObject::Create("Ad Popup");
        popup->SetActive(false);
        text = GameObject::Create("Seconds")->AddComponent<Text>();
        manager = GameObject::Create("Ad Interval")
                      ->AddComponent<AdIntervalManager>([&](AdIntervalManager& m) {
                          m.adPopup = popup;
                          m.adTimerText = text;
                      });
        RunFrames(1);
    }

    int Requests() const {
        return static_cast<int>(
            std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogLine& l) {
                return l.message.find("Showing ad now.") != std::string::npos;
            }));
    }
    static void Close(PlacementNames at) {
        TidewellEvents::OnInterstitialAdCloseEvent.Invoke(at, std::nullopt);
    }
    static void SetState(GameState s) { GameManager::Instance().CurrentGameState = s; }

    TW_RemoteConfig* config = nullptr;
    GameObject* popup = nullptr;
    Text* text = nullptr;
    AdIntervalManager* manager = nullptr;
};

}  // namespace

// With remote timing off the interval is the record's 40 s: the popup comes with 3 s left and
// counts 3, 2, 1; the interstitial is asked for at 40 s, once, and the popup goes.
TEST_F(AdIntervalTest, PopupCountsTheLastSecondsAndTheAdIsAskedForAtTheInterval) {
    Build();
    EXPECT_FLOAT_EQ(manager->defaultimeinterval, 40.0f);
    const double start = clock().Seconds();
    ASSERT_TRUE(RunUntil([&] { return popup->activeSelf(); }, 60 * 60));
    EXPECT_NEAR(clock().Seconds() - start, 37.0, 0.05);
    std::vector<std::string> shown{text->text};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (popup->activeSelf() && shown.back() != text->text) shown.push_back(text->text);
            return Requests() > 0;
        },
        60 * 5));
    EXPECT_NEAR(clock().Seconds() - start, 40.0, 0.05);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Requests(), 1);
}

// Pause restarts the interval from the top; a popup showing when the pause began stays during
// it and goes on the first frame of play. The end of the level holds the counter for good.
TEST_F(AdIntervalTest, PauseRestartsTheIntervalAndTheEndOfTheLevelHoldsIt) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return manager->tempTimeInterval <= 2.0f; }, 60 * 60));
    ASSERT_TRUE(popup->activeSelf());
    SetState(GameState::GamePaused);
    RunFor(5);
    EXPECT_FLOAT_EQ(manager->tempTimeInterval, 40.0f);
    EXPECT_TRUE(popup->activeSelf());
    SetState(GameState::GameResumed);
    RunFrames(1);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_NEAR(manager->tempTimeInterval, 40.0f - 1.0f / 60.0f, 1e-4f);

    for (GameState ended : {GameState::GameLoose, GameState::GameWin}) {
        SetState(ended);
        RunFor(60);
        EXPECT_EQ(Requests(), 0);
        EXPECT_FLOAT_EQ(manager->tempTimeInterval, 40.0f);
    }
}

// A refused show ends the wait as a close does: the next interval is the record read then, and
// the ask after it comes that long later. Pauses still go back to the first interval.
TEST_F(AdIntervalTest, ARefusedShowStartsTheNextIntervalFromTheRecordReadThen) {
    Build(true);
    EXPECT_FLOAT_EQ(manager->defaultimeinterval, 40.0f);
    RemoteData record;
    record.GameplayAdInterval = 25.0f;
    config->SetData(record);  // handed over after the first frame
    ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }, 60 * 60));
    RunFrames(1);
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_NEAR(manager->tempTimeInterval, 25.0f, 0.02f);
    EXPECT_EQ(TidewellEvents::OnInterstitialAdCloseEvent.Count(), 0) << "its handlers went";
    EXPECT_EQ(TidewellEvents::OnInterstitialAdShowFailed.Count(), 0);
    const double start = clock().Seconds();
    ASSERT_TRUE(RunUntil([&] { return Requests() == 2; }, 60 * 60));
    EXPECT_NEAR(clock().Seconds() - start, 25.0, 0.05);

    SetState(GameState::GamePaused);
    RunFrames(1);
    EXPECT_FLOAT_EQ(manager->tempTimeInterval, 40.0f);
    EXPECT_FLOAT_EQ(manager->defaultimeinterval, 40.0f);
}

// The handlers are bound to the manager: once it is gone, a close reaches nothing of it.
TEST_F(AdIntervalTest, TheCloseHandlerGoesWithTheManager) {
    Build();
    ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }, 60 * 60));
    Destroy(&manager->gameObject());
    RunFrames(1);
    EXPECT_EQ(TidewellEvents::OnInterstitialAdCloseEvent.Count(), 0);
    EXPECT_EQ(TidewellEvents::OnInterstitialAdShowFailed.Count(), 0);
    log.Clear();
    Close(PlacementNames::GameplayInterval);
    EXPECT_FALSE(log.Contains("Ad closed, resuming timer."));
}

// Two taps fade the info panel in and out; touches follow each tap at once, not the fade.
TEST_F(WorldTest, InfoButtonFadesThePanelInAndOut) {
    auto* group = GameObject::Create("Info Panel")->AddComponent<CanvasGroup>();
    auto* info =
        GameObject::Create("Info Button")
            ->AddComponent<Morrow::InfoButton>([&](Morrow::InfoButton& b) { b.panel = group; });
    RunFrames(1);
    EXPECT_FALSE(info->toggle);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);

    info->ToggleButtons();
    EXPECT_TRUE(info->toggle);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    RunFor(0.25);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    info->ToggleButtons();
    EXPECT_FALSE(info->toggle);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    RunFor(0.55);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}
