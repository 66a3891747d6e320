#include "tidewell/core/tw_serving_state.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZelvikGames::Tidewell;

namespace {

constexpr float kGap = 30;

// One show at a time: while one is under way every full-screen format is refused with the one on
// screen named, other formats are not; only the current show's end lets the next go.
TEST(ServingStateTest, OneFullScreenShowAtATime) {
    ServingState s;
    EXPECT_FALSE(s.Refuse(AdType::Interstitial, true, 0, kGap));
    EXPECT_EQ(s.Begin(AdType::Banner), 0u);
    const uint32_t first = s.Begin(AdType::AppOpen);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(s.Showing(AdType::AppOpen));
    for (AdType type : {AdType::Interstitial, AdType::InterstitialSecondary, AdType::RewardedVideo,
                        AdType::RewardedInterstitial, AdType::AppOpen}) {
        const auto r = s.Refuse(type, false, 0, kGap);
        ASSERT_TRUE(r) << ToString(type);
        EXPECT_EQ(r->code, AdResultCode::AlreadyShowing);
        EXPECT_EQ(r->onScreen, AdType::AppOpen);
    }
    EXPECT_FALSE(s.Refuse(AdType::Banner, true, 0, kGap));
    EXPECT_FALSE(s.Refuse(AdType::MediumRectangle, true, 0, kGap));

    // A report of an earlier show ends nothing.
    s.End(first - 1, 1);
    EXPECT_TRUE(s.Refuse(AdType::Interstitial, false, 1, kGap));
    s.End(first, 1);
    EXPECT_FALSE(s.Refuse(AdType::Interstitial, false, 1, kGap));
    // It was never shown, so no gap began either.
    EXPECT_FALSE(s.Refuse(AdType::Interstitial, true, 2, kGap));
    // A second show gets a new id: the first's late report cannot end it.
    const uint32_t second = s.Begin(AdType::Interstitial);
    EXPECT_NE(second, first);
    s.End(first, 3);
    EXPECT_TRUE(s.Showing(AdType::Interstitial));
}

// The gap runs from the end of a show that was on screen; a rewarded video and a check without
// the gap are not held by it.
TEST(ServingStateTest, TheGapFollowsTheEndOfAShownAd) {
    ServingState s;
    const uint32_t id = s.Begin(AdType::RewardedVideo);
    s.MarkShown(id);
    s.End(id, 100);
    struct Case {
        AdType type;
        bool gap;
        double at;
        bool refused;
    };
    const Case cases[] = {
        {AdType::Interstitial, true, 100, true},          {AdType::Interstitial, true, 129.9, true},
        {AdType::Interstitial, true, 130, false},         {AdType::AppOpen, true, 110, true},
        {AdType::InterstitialSecondary, true, 110, true}, {AdType::RewardedVideo, true, 101, false},
        {AdType::Interstitial, false, 101, false},
    };
    for (const Case& c : cases) {
        const auto r = s.Refuse(c.type, c.gap, c.at, kGap);
        EXPECT_EQ(r.has_value(), c.refused) << ToString(c.type) << " at " << c.at;
        if (r) {
            EXPECT_EQ(r->code, AdResultCode::TooSoon);
            EXPECT_DOUBLE_EQ(r->since, c.at - 100);
        }
    }
}

// The formats on screen: a refused second show's failure leaves the first on screen, a close or
// a failure of a format no longer shown takes it off; a sweep ends what its adapter no longer
// shows, the show under way included, and that end starts the gap.
TEST(ServingStateTest, OnScreenFormatsAndTheSweep) {
    ServingState s;
    s.Track(AdType::Banner, AdEventType::AdShown, true);
    EXPECT_FALSE(s.AnyOnScreen());
    s.Track(AdType::Interstitial, AdEventType::AdShown, true);
    s.Track(AdType::Interstitial, AdEventType::AdFailedToShow, true);
    EXPECT_TRUE(s.AnyOnScreen());
    s.Track(AdType::Interstitial, AdEventType::AdFailedToShow, false);
    EXPECT_FALSE(s.AnyOnScreen());
    s.Track(AdType::RewardedVideo, AdEventType::AdShown, true);
    s.Track(AdType::RewardedVideo, AdEventType::AdClosed, true);
    EXPECT_FALSE(s.AnyOnScreen());

    const uint32_t id = s.Begin(AdType::Interstitial);
    s.Track(AdType::Interstitial, AdEventType::AdShown, true);
    EXPECT_FALSE(s.Sweep([](AdType) { return true; }, 5));
    // Not yet shown: the sweep leaves the show under way.
    EXPECT_FALSE(s.Sweep([](AdType) { return false; }, 5));
    EXPECT_FALSE(s.AnyOnScreen());
    EXPECT_TRUE(s.Showing(AdType::Interstitial));
    s.MarkShown(id);
    s.Track(AdType::Interstitial, AdEventType::AdShown, true);
    EXPECT_TRUE(s.Sweep([](AdType t) { return t != AdType::Interstitial; }, 10));
    EXPECT_FALSE(s.AnyOnScreen());
    EXPECT_FALSE(s.Showing(AdType::Interstitial));
    const auto r = s.Refuse(AdType::Interstitial, true, 20, kGap);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, AdResultCode::TooSoon);
}

TEST(ServingStateTest, LoadBackOffDoublesFromFiveToSixty) {
    const std::pair<float, float> cases[] = {{0, 5},   {1, 5},   {2.5f, 5}, {5, 10},
                                             {20, 40}, {40, 60}, {60, 60}};
    for (auto [delay, next] : cases)
        EXPECT_FLOAT_EQ(ServingState::NextBackOff(delay), next) << delay;
}

}  // namespace
