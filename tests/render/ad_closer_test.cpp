#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/native/ad_surface.h"
#include "window_fixture.h"

using namespace engine;

namespace {

class AdCloserTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("ad-closer");
        if (IsSkipped() || HasFatalFailure()) return;
        world().app().headless = false;  // as a windowed run is: its test ads wait for a close
    }
    // One drawn frame, then the closer's finger, as the windowed autoplay loop runs them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            closer.Frame();
        }
    }
    int Show(const std::string& format, bool rewarded, double seconds) {
        AdSurface::Panel panel;
        panel.format = format;
        panel.network = "Test";
        panel.unit = "unit-" + format;
        panel.rewarded = rewarded;
        panel.duration = seconds;
        panel.onRewarded = [this, format] { events.push_back(format + " rewarded"); };
        panel.onClosed = [this, format] { events.push_back(format + " closed"); };
        return AdSurface::current().ShowPanel(panel);
    }

    app::AdCloser closer;
    std::vector<std::string> events;
};

}  // namespace

// The windowed autoplay closes each test ad with its close button once its time has run, the
// top one first, a rewarded one after its reward; never earlier.
TEST_F(AdCloserTest, ClosesEachAdWithItsButtonOnceItsTimeHasRun) {
    Show("RewardedVideo", true, 1.0);
    Frames(45);  // 0.75 s
    EXPECT_TRUE(events.empty()) << "closed before its time ran";
    EXPECT_EQ(AdSurface::current().panels().size(), 1u);
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"RewardedVideo rewarded", "RewardedVideo closed"}));
    EXPECT_TRUE(AdSurface::current().panels().empty());

    // Two up at once: the top one is closed first, then the one under it.
    events.clear();
    Show("Interstitial", false, 0.5);
    Show("AppOpen", false, 0.5);
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"AppOpen closed", "Interstitial closed"}));
    EXPECT_TRUE(AdSurface::current().panels().empty());
}
