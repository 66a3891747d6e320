/*
 * Checks that a stopwatch counts real time whatever the time scale, and that a time span splits
 * into hours, minutes, seconds and milliseconds.
 */
#include <gtest/gtest.h>

#include "engine/core/stopwatch.h"
#include "test_world.h"

using namespace engine;

class StopwatchTest : public WorldTest {};

TEST_F(StopwatchTest, MeasuresRealTimeThroughPausesAndStops) {
    Stopwatch sw = Stopwatch::StartNew();
    Time::SetTimeScale(0.0f);  // game time stands still; the stopwatch does not
    RunFor(20.0);
    Time::SetTimeScale(1.0f);
    RunFor(45.4);
    // 20 s paused and 45.4 s running make 65.4 s. The parts below are remainders, not totals: 1
    // min, 5 s, 400 ms.
    EXPECT_NEAR(sw.Elapsed().totalSeconds, 65.4, 1e-6);
    EXPECT_EQ(sw.Elapsed().Minutes(), 1);
    EXPECT_EQ(sw.Elapsed().Seconds(), 5);
    EXPECT_EQ(sw.Elapsed().Milliseconds(), 400);

    sw.Stop();
    RunFor(10.0);
    EXPECT_FALSE(sw.IsRunning());
    EXPECT_EQ(sw.ElapsedMilliseconds(), 65400);

    sw.Start();  // goes on from the time it had
    RunFor(1.0);
    EXPECT_NEAR(sw.Elapsed().totalSeconds, 66.4, 1e-6);

    sw.Restart();
    RunFor(0.5);
    EXPECT_NEAR(sw.Elapsed().totalSeconds, 0.5, 1e-6);
    // Reset zeroes the time and stops the watch, whereas Restart above zeroes it and keeps it
    // running.
    sw.Reset();
    EXPECT_FALSE(sw.IsRunning());
    EXPECT_EQ(sw.Elapsed().totalSeconds, 0.0);
}

TEST(TimeSpanTest, Components) {
    const TimeSpan t{3725.25};  // 1 h 2 min 5.25 s
    EXPECT_EQ(t.Hours(), 1);
    EXPECT_EQ(t.Minutes(), 2);
    EXPECT_EQ(t.Seconds(), 5);
    EXPECT_EQ(t.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(t.TotalMinutes(), 3725.25 / 60);
}
