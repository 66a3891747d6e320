/*
 * Drives the rating dialog with queued SDL events and judges the result by the colours in the
 * drawn window and by the dialog's own state. SetUp puts a grey screen below it, which gives the
 * dimming checks a known colour to compare with. Widget rectangles are turned into window pixels,
 * and such points serve both as places to press and as places to sample. The input helpers queue
 * their events and then run a frame, so a check right after them sees the outcome.
 */
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_rate_dialog.h"
#include "window_fixture.h"

using namespace engine;
using ZelvikGames::Kilnworks::KLW_RateDialog;
using ZelvikGames::Kilnworks::RateSystem;

namespace {

struct Pixel {
    int r, g, b;
};

// The rating dialog drawn in a 1280x720 window over a game scene's canvas, worked with the mouse,
// fingers and typed text as SDL delivers them.
class RateDialogWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("rating");
        // A skip or a fatal failure inside OpenWindow returns only from that call, so it is tested
        // here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        ZelvikGames::Kilnworks::RegisterKitTemplates();
        // A screen below the dialog: one grey full-screen image.
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::Require(*canvas).Stretch();
        auto* screen = GameObject::Create("Screen");
        screen->transform().SetParent(&canvas->transform(), false);
        RectTransform::Require(*screen).Stretch();
        screen->AddComponent<Image>([](Image& i) { i.color = {0.5f, 0.5f, 0.5f, 1}; });
    }

    // Window pixel (origin top-left) of the middle of a widget.
    SDL_Point Middle(Component* c) const {
        const glm::vec2 u = RectTransform::Of(c->gameObject())->worldRect().center();
        // Interface y grows upward and window y downward, hence the flip: in a 720 high window a
        // centre a quarter of the way up gives 720 - 180 = 540.
        return {
            static_cast<int>(u.x * static_cast<float>(w_) / static_cast<float>(Screen::width())),
            h_ - static_cast<int>(u.y * static_cast<float>(h_) /
                                  static_cast<float>(Screen::height()))};
    }
    Pixel At(SDL_Point p) const {
        // Four bytes per pixel, rows from the top: {8, 8} in a 1280 wide window starts at byte (8
        // * 1280 + 8) * 4 = 40992. The point must lie inside the window.
        const size_t i =
            (static_cast<size_t>(p.y) * static_cast<size_t>(w_) + static_cast<size_t>(p.x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    void Mouse(SDL_Point p) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
            SDL_PushEvent(&e);
        }
        Frame();
    }
    void Finger(SDL_Point p) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = 3;
            // SDL gives touch positions as fractions of the window, so pixel 640 of 1280 is sent
            // as 0.5.
            e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(w_);
            e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(h_);
            SDL_PushEvent(&e);
        }
        Frame();
    }
    void TypeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed, so copying at most one byte less than the buffer leaves a closing
        // zero; longer text is cut.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
        Frame();
    }
    static KLW_RateDialog& Dialog() { return *KLW_RateDialog::Instance(); }
};

bool Gold(Pixel p) {
    return p.r > 200 && p.g > 150 && p.b < 110;
}

}  // namespace

TEST_F(RateDialogWindowTest, StarsFillUnderTheMouseAndTheFormTakesFingersAndTypedText) {
    RateSystem::ShowRatePopup();
    Frame();
    ASSERT_NE(KLW_RateDialog::Instance(), nullptr);
    const SDL_Point star2 = Middle(Dialog().starImages[1].Get());
    const SDL_Point star4 = Middle(Dialog().starImages[3].Get());
    EXPECT_FALSE(Gold(At(star2))) << "no rating stored: empty stars";
    const Pixel dimmed = At({8, 8});
    // Undimmed, the 0.5 grey would read about 128, so the limits 100 here and 110 after closing
    // tell the two states apart.
    EXPECT_LT(dimmed.r, 100) << "the screen behind is dimmed";
    EXPECT_GT(At(Middle(Dialog().submitratingButton.Get())).b, 180) << "submit button drawn";

    Mouse(star4);
    EXPECT_TRUE(Gold(At(star2)));
    EXPECT_TRUE(Gold(At(star4)));
    EXPECT_FALSE(Gold(At(Middle(Dialog().starImages[4].Get()))));
    // A lower choice must also empty the stars above it: star 4 was gold until now.
    Finger(star2);
    EXPECT_EQ(Dialog().currentRating, 2);
    EXPECT_FALSE(Gold(At(star4)));

    Finger(Middle(Dialog().submitratingButton.Get()));
    ASSERT_TRUE(Dialog().feedbackPanel->activeInHierarchy());
    const SDL_Point field = Middle(Dialog().reviewInputField.Get());
    EXPECT_GT(At(field).r, 240) << "the white text field";
    // The click comes before the text because the typed characters go to the field that has the
    // focus.
    Mouse(field);
    TypeText("More tracks");
    EXPECT_EQ(Dialog().reviewInputField->text(), "More tracks");
    EXPECT_TRUE(Dialog().submitFeedbackButton->interactable);
    Mouse(Middle(Dialog().submitFeedbackButton.Get()));
    ASSERT_TRUE(Dialog().loaderObject->activeInHierarchy());
    Finger(Middle(Dialog().closeFeedbackButton.Get()));
    EXPECT_FALSE(Dialog().bgPanel->activeInHierarchy());
    EXPECT_GT(At({8, 8}).r, 110) << "the screen shows again";
}
