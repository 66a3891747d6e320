#include <gtest/gtest.h>

#include "test_world.h"

using namespace engine;

class TimeHoldTest : public WorldTest {};

TEST_F(TimeHoldTest, EffectiveScaleIsTheLowestOfTheSetScaleAndEveryHold) {
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Time::AnyHold());

    Time::SetHold(TimeHold::PauseScreen, 0.01f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(Time::setTimeScale(), 1.0f);

    // A write of 1 (an ad's close, a loader hidden) does not lift the hold; a lower write wins.
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    Time::SetTimeScale(0.0001f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    Time::SetTimeScale(1.0f);

    // Two holds: the lower counts, and releasing one leaves the other standing.
    Time::SetHold(TimeHold::ReviveOffer, 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Time::ReleaseHold(TimeHold::ReviveOffer);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(Time::IsHeld(TimeHold::PauseScreen));
    EXPECT_FALSE(Time::IsHeld(TimeHold::ReviveOffer));

    // A hold set again moves to its new value, also upwards; a second release is harmless.
    Time::SetHold(TimeHold::PauseScreen, 0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Time::ReleaseHold(TimeHold::PauseScreen);
    Time::ReleaseHold(TimeHold::PauseScreen);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Time::AnyHold());

    // A hold above the set scale changes nothing; negative values count as 0.
    Time::SetTimeScale(0.5f);
    Time::SetHold(TimeHold::Briefing, 0.8f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Time::SetHold(TimeHold::Briefing, -3.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::setTimeScale(), 0.0f);
}

TEST_F(TimeHoldTest, FramesRunAtTheEffectiveScale) {
    struct Waiter : Component {
        bool done = false;
        Routine Wait() {
            co_await WaitSeconds(1.0f);
            done = true;
        }
    };
    GameObject* go = world().CreateObject("waiter");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->Wait());

    Time::SetHold(TimeHold::FullScreenAd, 0.0f);
    Time::SetTimeScale(1.0f);  // the ad kit's write while the ad shows
    const float before = Time::time();
    RunFor(5.0);
    EXPECT_FLOAT_EQ(Time::time(), before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_FALSE(w->done);

    Time::ReleaseHold(TimeHold::FullScreenAd);
    RunFor(1.1);
    EXPECT_TRUE(w->done);
}

TEST_F(TimeHoldTest, HoldsBelongToTheirWorld) {
    Time::SetHold(TimeHold::StorePanel, 0.0f);
    {
        World inner{std::make_unique<VirtualClock>()};
        EXPECT_FALSE(Time::AnyHold());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    EXPECT_TRUE(Time::IsHeld(TimeHold::StorePanel));
    EXPECT_STREQ(ToString(TimeHold::FullScreenAd), "FullScreenAd");
}
