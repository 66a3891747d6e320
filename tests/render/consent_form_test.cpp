/*
 * Runs a consent form end to end in a real window: a script makes the form wait, synthetic SDL
 * clicks land beside and then on its button, and the answer comes back through the platform's
 * event. The sky is black, so that blue read from the picture belongs to something drawn over it.
 * Clicks sit in SDL's queue until a later Frame().
 */
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/graphics/mesh_renderer.h"
#include "engine/native/modal_forms.h"
#include "sdk/consent_platform.h"
#include "sdk/stand_in.h"
#include "window_fixture.h"

using namespace engine;

namespace {

class ConsentFormTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("consent");
        if (IsSkipped() || HasFatalFailure()) return;
        RenderSettings::Current().skyColor = {0, 0, 0};
    }
    int BlueAt(int x, int y) const {
        return pixels_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) *
                           4 +
                       2];
    }
    // Press and release are queued together, so a single Frame() can take the whole click.
    void Click(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }
};

TEST_F(ConsentFormTest, AFormThatWaitsIsDrawnModalAndItsButtonGivesTheAnswer) {
    ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(
        R"({"consent": {"gdprApplies": true, "scripts": {"answer": ["wait"]}}})", "test"));
    auto& platform = sdk::consent::Platform::Current();
    std::vector<std::string> answers;
    platform.CMPDidReceiveIABVendorConsent.Add(
        [&](const sdk::consent::IABVendorConsent& c) { answers.push_back(c.tcString); });
    platform.StartChoice("zqTestAccount-1", {}, false);
    // The form may need some frames to open; the limit of 60 turns a form that never comes into a
    // failed assertion, not a hang.
    for (int i = 0; i < 60 && ModalForms::current().open().empty(); ++i) Frame();
    ASSERT_FALSE(ModalForms::current().open().empty());
    Frame();
    // Two buttons 360 units wide, 380 apart, 160 below the centre: "Accept all" centred at
    // (1150, 380) from the bottom left of the 1920×1080 screen.
    const int x = 1150 * 2 / 3, y = 720 - 380 * 2 / 3;
    // In 1280×720 a unit is 2/3 of a pixel and rows count from the top: pixel (766, 467).
    EXPECT_GT(BlueAt(x, y), 150) << "the form's button is drawn";
    Click(640, 100);
    Frame();
    EXPECT_EQ(ModalForms::current().open().size(), 1u)
        << "a touch beside the buttons answers nothing";
    Click(x, y);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(ModalForms::current().open().empty());
    EXPECT_EQ(answers, std::vector<std::string>{sdk::consent::kAcceptAllTcString});
    EXPECT_FALSE(platform.FormWaiting());
}

}  // namespace
