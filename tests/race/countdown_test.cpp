/*
 * Runs a countdown timer frame by frame and checks the text and colour it writes, its start and
 * end events, and its response to the time scale. The fixture wires a Timer to a Text and counts
 * the events through listeners, so tests read the results from the text and two counters. The last
 * test covers the component that slows the time scale while its object is active, a global value
 * that the countdown also follows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "race/pause_time_handler.h"
#include "race/timer.h"
#include "test_world.h"

using namespace engine;

namespace {
constexpr glm::vec4 kSceneColor{0.2f, 0.9f, 0.3f, 1.0f};
}

class CountdownTest : public WorldTest {
  protected:
    Timer* MakeTimer(float seconds) {
        text = GameObject::Create("Timer Text")->AddComponent<Text>([](Text& t) {
            t.color = kSceneColor;
        });
        timer = GameObject::Create("Timer")->AddComponent<Timer>([&](Timer& t) {
            t.timeValue = seconds;
            t.timerText = text;
        });
        // The listeners are added once the component already exists, so the start event is counted
        // only because it comes later, when frames run. The counters belong to the fixture and
        // carry over if a second timer is made.
        timer->OnTimerEnd.Add([this] { ++ends; });
        timer->OnTimerStart.Add([this] { ++starts; });
        return timer;
    }

    Text* text = nullptr;
    Timer* timer = nullptr;
    int ends = 0;
    int starts = 0;
};

// Texts and colours along a 20 s countdown: the scene's colour from 15 s up, yellow below, red
// below 10.
TEST_F(CountdownTest, TextAndColourAlongTheCountdown) {
    MakeTimer(20.0f);
    struct Case {
        double at;  // seconds of game time since the start
        const char* text;
        glm::vec4 color;
    };
    // Times must ascend, as the world only runs forward. Seconds are rounded down: at 5.5 s, 14.5
    // remain and show as 00:14. The times keep clear of whole seconds, since RunUntil may stop
    // slightly late.
    const Case cases[] = {{1.0, "00:19", kSceneColor},    {4.9, "00:15", kSceneColor},
                          {5.5, "00:14", Timer::kYellow}, {10.5, "00:09", Timer::kRed},
                          {19.9, "00:00", Timer::kRed},   {25.0, "00:00", Timer::kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunUntil([&] { return Time::time() >= c.at; });
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->color, c.color);
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(CountdownTest, MinutesAndSeconds) {
    // After 0.1 s, 75.9 s remain, which rounds down to 75 and shows as 01:15.
    MakeTimer(76.0f);
    RunFor(0.1);
    EXPECT_EQ(text->text, "01:15");
    EXPECT_EQ(text->color, kSceneColor);
}

// The end event comes once, whether the remaining time steps below zero, lands on zero exactly
// (0.25 s frames from 1 s) or starts at zero or below.
TEST_F(CountdownTest, EndsOnceAtZeroOrBelow) {
    struct Case {
        const char* what;
        float start;
        double frame;
        int frameOfEnd;
    };
    // From 1 s, frames of 0.3 leave 0.7, 0.4, 0.1 and then -0.2, so the end comes on the fourth.
    // Frames of 0.25 are exact in binary and reach exactly 0 on the fourth.
    const Case cases[] = {{"steps below zero", 1.0f, 0.3, 4},
                          {"lands on zero", 1.0f, 0.25, 4},
                          {"starts at zero", 0.0f, 0.25, 1},
                          {"starts below zero", -3.0f, 0.25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock().SetFrameSeconds(c.frame);
        MakeTimer(c.start);
        int frames = 0;
        // The cap of 20 frames keeps a missing end event from looping forever; the frame count
        // then fails the check.
        while (ends == 0 && frames < 20) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frameOfEnd);
        RunFrames(10);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(text->text, "00:00");
        EXPECT_EQ(text->color, Timer::kRed);
        Destroy(&timer->gameObject());
        Destroy(&text->gameObject());
        RunFrames(1);
        // The counter outlives the destroyed timer, and a leftover 1 would skip the next case's
        // loop.
        ends = 0;
    }
}

TEST_F(CountdownTest, StopKeepsTheTextAndNeverEnds) {
    MakeTimer(12.0f);
    RunFor(2.5);
    timer->StopTimer();
    const std::string shown = text->text;
    EXPECT_EQ(shown, "00:09");
    // Longer than the 9.5 s that were left, so a timer still running would have ended.
    RunFor(20);
    EXPECT_EQ(text->text, shown);
    EXPECT_EQ(ends, 0);
}

// The countdown follows the time scale: 100 times slower while paused, still at 0.
TEST_F(CountdownTest, FollowsTheTimeScale) {
    MakeTimer(30.0f);
    RunFrames(1);
    Time::SetTimeScale(0.01f);
    const float before = timer->timeValue;
    RunFor(10);
    // RunFor counts unscaled seconds: 10 s at a scale of 0.01 take 0.1 s off the timer.
    EXPECT_NEAR(before - timer->timeValue, 0.1f, 0.01f);
    Time::SetTimeScale(0.0f);
    const float frozen = timer->timeValue;
    RunFor(10);
    EXPECT_EQ(timer->timeValue, frozen);
}

TEST_F(CountdownTest, PauseHandlerSetsTheTimeScaleWithItsObject) {
    GameObject* panel = GameObject::Create("Pause Panel");
    auto* handler = panel->AddComponent<Pause_TIme_Handler>();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    Time::SetTimeScale(0.5f);  // someone else's value meanwhile
    panel->SetActive(false);
    // Hiding the panel sets the scale to 1; it neither keeps the 0.5 nor restores an earlier
    // value.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    handler->SetEnabled(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    handler->SetEnabled(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);

    // Created hidden, it leaves the time scale alone.
    Time::SetTimeScale(1.0f);
    GameObject* hidden = GameObject::Create("Hidden Panel");
    // The object is inactive before the handler is added, so the handler is never enabled and the
    // 1 set above must survive.
    hidden->SetActive(false);
    hidden->AddComponent<Pause_TIme_Handler>();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}
