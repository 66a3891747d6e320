/*
 * Checks that the analytics settings keep each platform's keys together with its list entry,
 * refuse positions outside the list and return to their defaults on Reset.
 */
#include "sdk/analytics_settings.h"

#include <gtest/gtest.h>

using sdk::analytics::Settings;
using sdk::analytics::TargetPlatform;

TEST(AnalyticsSettings, KeysAreSetByListPosition) {
    Settings& s = Settings::Get();
    // Get hands out shared settings, so entries left by an earlier test must go first.
    s.Reset();
    s.AddPlatform(TargetPlatform::Android);
    s.AddPlatform(TargetPlatform::iPhone);
    EXPECT_TRUE(s.UpdateGameKey(1, "game"));
    EXPECT_TRUE(s.UpdateSecretKey(1, "secret"));
    // With two entries the valid positions are 0 and 1; 2 is refused, and reading it gives empty
    // text.
    EXPECT_FALSE(s.UpdateGameKey(2, "nowhere"));
    EXPECT_EQ(s.GetGameKey(1), "game");
    EXPECT_EQ(s.GetSecretKey(1), "secret");
    EXPECT_EQ(s.GetGameKey(2), "");

    s.RemovePlatform(0);
    s.RemovePlatform(5);  // ignored
    ASSERT_EQ(s.PlatformCount(), 1u);
    EXPECT_EQ(s.Platforms()[0].platform, TargetPlatform::iPhone);
    EXPECT_EQ(s.GetGameKey(0), "game");  // keys move with their entry

    s.SetUseBuildNumberAsVersion(true);
    s.Reset();
    EXPECT_EQ(s.PlatformCount(), 0u);
    EXPECT_FALSE(s.UseBuildNumberAsVersion());
}
