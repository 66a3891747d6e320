/*
 * Shows ad panels and checks which callbacks reach the caller. Each test opens a panel whose
 * callbacks append words to one shared list, then lets simulated time pass or calls an action on
 * the surface, and compares the whole list. That comparison covers the order and the number of
 * callbacks as well as their kind.
 */
#include "engine/native/ad_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_world.h"

using engine::AdSurface;

namespace {

class AdSurfaceTest : public WorldTest {
  protected:
    AdSurface::Panel Panel(bool rewarded) {
        AdSurface::Panel p;
        p.format = rewarded ? "RewardedVideo" : "Interstitial";
        p.network = "Test";
        p.unit = "unit";
        p.rewarded = rewarded;
        // The waits below are chosen around these two seconds: 1.9 leaves the panel open, and 0.2
        // more takes it past its end.
        p.duration = 2.0;
        p.onClosed = [this] { events.push_back("closed"); };
        p.onClicked = [this] { events.push_back("clicked"); };
        p.onRewarded = [this] { events.push_back("rewarded"); };
        p.onFailed = [this](int code, const std::string& m) {
            events.push_back("failed " + std::to_string(code) + " " + m);
        };
        return p;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(AdSurfaceTest, HeadlessPanelGrantsItsRewardOnceAtTheEndAndClosesItself) {
    AdSurface& surface = AdSurface::current();
    surface.ShowPanel(Panel(true));
    surface.Reward();  // a test may reward early: the end of the time grants nothing more
    RunFor(1.9);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded"}));
    EXPECT_EQ(surface.panels().size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_TRUE(surface.panels().empty());
    EXPECT_FALSE(surface.Close());
}

TEST_F(AdSurfaceTest, ActionsReachTheTopPanel) {
    AdSurface& surface = AdSurface::current();
    surface.ShowPanel(Panel(false));
    EXPECT_TRUE(surface.Click());
    EXPECT_EQ(surface.panels().size(), 1u);
    // A failure removes the panel without reporting "closed"; the single "closed" in the final
    // list comes from the second panel.
    EXPECT_TRUE(surface.Fail(3, "lost"));
    EXPECT_TRUE(surface.panels().empty());
    surface.ShowPanel(Panel(false));
    RunFor(2.1);  // an interstitial earns nothing
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "failed 3 lost", "closed"}));
}

TEST_F(AdSurfaceTest, WindowedPanelWaitsForItsCloseButton) {
    world().app().headless = false;
    AdSurface& surface = AdSurface::current();
    surface.ShowPanel(Panel(true));
    // Far beyond the panel's two seconds: the reward has arrived, but "closed" is missing until
    // Close is called.
    RunFor(5);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded"}));
    EXPECT_TRUE(surface.Close());
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}
