/*
 * Draws small scenes and interface elements in a real window and checks them in two ways: by
 * reading pixels back after a frame, and by pushing synthetic SDL mouse events and watching which
 * handlers ran. The interface is laid out in units on a screen 1080 high with y going up, while
 * pixels and mouse events count from the top-left corner, so the tests scale and flip positions by
 * hand. Pushed events take effect at a later Frame(), and the picture is the one of the last
 * frame, so a check has to follow the frame it is about.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/graphics/mesh_renderer.h"
#include "engine/native/ad_surface.h"
#include "engine/native/native_services.h"
#include "engine/ui/ui.h"
#include "window_fixture.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

class FrontEndTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("test");
        // A skip or a fatal failure inside OpenWindow returns only from that function, so SetUp
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        RenderSettings::Current().skyColor = {0, 0, 0};
    }

    // Four bytes a pixel, rows from the top: in a picture 1280 wide, (640, 20) starts at byte (20
    // × 1280 + 640) × 4 = 104960. The point must lie inside the picture, as nothing checks it
    // here.
    Pixel At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // Any value but SDL_TOUCH_MOUSEID makes this a real mouse's event, not one derived from a
        // touch.
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

GameObject* Shape(const char* name, MeshShape shape, glm::vec4 color, glm::vec3 pos,
                  glm::vec3 scale) {
    auto* go = GameObject::Create(name);
    go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
        m.emissive = true;  // exact colours, whatever the light
    });
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    return go;
}

// A centred button 400×200 units; returns the flag its click sets.
std::shared_ptr<int> MakeButton() {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Require(*canvas).Stretch();
    auto* go = GameObject::Create("Button");
    go->transform().SetParent(&canvas->transform(), false);
    RectTransform::Require(*go).sizeDelta = {400, 200};
    go->AddComponent<Image>([](Image& i) { i.color = {0, 0, 1, 1}; });
    // A count, so that a click delivered twice would show as 2. The listener shares ownership, so
    // the number stays valid whichever of the button and the test goes first.
    auto clicks = std::make_shared<int>(0);
    go->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    return clicks;
}

}  // namespace

TEST_F(FrontEndTest, SceneShowsSkyGroundAndRingWhereTheCameraSeesThem) {
    RenderSettings::Current().skyColor = {0.2f, 0.4f, 0.8f};
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 5, -20});
    Shape("Ground", MeshShape::Plane, {0, 1, 0, 1}, {0, 0, 0}, {100, 1, 100});
    // The ring's centre is at the camera's height, 5, so it falls on the middle pixel (640, 360).
    Shape("Ring", MeshShape::Ring, {1, 0, 0, 1}, {0, 5, 0}, {4, 4, 4});
    Frame();
    // The points probed below are fixed pixels and fit only this window width.
    ASSERT_EQ(w_, 1280);
    const Pixel sky = At(640, 20), ground = At(640, 700), rim = At(697, 360), hole = At(640, 360);
    // The sky's blue of 0.8 is 0.8 × 255 = 204 in the picture.
    EXPECT_NEAR(sky.b, 204, 3) << "sky at the top";
    EXPECT_GT(ground.g, 200) << "ground at the bottom";
    EXPECT_LT(ground.r, 40);
    EXPECT_GT(rim.r, 200) << "ring rim right of centre";
    EXPECT_LT(rim.g, 40);
    // The sky seen through the hole has a red of 0.2 × 255 = 51, well below the rim's.
    EXPECT_LT(hole.r, 100) << "the ring is hollow";
}

TEST_F(FrontEndTest, ButtonIsDrawnWhereItsRectSaysAndTakesAMouseClick) {
    auto clicks = MakeButton();
    Frame();
    // 400×200 units centred on a 1920×1080 screen: 266×133 pixels centred in 1280×720.
    const Pixel inside = At(640 - 120, 360 + 55), outside = At(640 - 145, 360);
    // Half the button's width is 133 pixels, so 120 left of the centre is inside and 145 is
    // outside; half its height is 66, so 55 down is still inside.
    EXPECT_GT(inside.b, 200);
    EXPECT_LT(outside.b, 200);
    // The press gets a frame of its own, without the release, so that the pressed look can be read
    // from the picture.
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Frame();
    const Pixel pressed = At(640, 360);
    EXPECT_LT(pressed.b, 220) << "pressed look is darker";
    PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(*clicks, 1);
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 100);
    Frame();
    EXPECT_EQ(*clicks, 1) << "a click beside the button";
}

TEST_F(FrontEndTest, WindowSurvivesAResizeAndKeepsTheLayout) {
    auto clicks = MakeButton();
    Frame();
    SDL_SetWindowSize(static_cast<SDL_Window*>(frontEnd_->window().native()), 800, 600);
    // The new size may arrive some frames after the request; the extra frame after the loop draws
    // and reads the picture at that size.
    for (int i = 0; i < 5 && frontEnd_->window().width() != 800; ++i) Frame();
    Frame();
    ASSERT_EQ(w_, 800);
    ASSERT_EQ(h_, 600);
    EXPECT_EQ(Screen::height(), 1080);
    // The height stays 1080 units and the width follows the window's shape: 800 × 1080 / 600 =
    // 1440.
    EXPECT_EQ(Screen::width(), 800 * 1080 / 600);
    EXPECT_GT(At(400, 300).b, 200) << "button still centred";
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 300);
    PushMouse(SDL_MOUSEBUTTONUP, 400, 300);
    Frame();
    EXPECT_EQ(*clicks, 1);
}

TEST_F(FrontEndTest, AlertDialogIsDrawnOnTopAndAnsweredByAClickOnItsButton) {
    auto clicks = MakeButton();  // a game button under the dialog, at the screen's centre
    std::vector<std::string> answers;
    AlertDialog dialog;
    dialog.SetTitle("Rate us");
    dialog.SetMessage("Enjoying the race?");
    dialog.AddButton("Rate", [&] { answers.push_back("Rate"); });
    dialog.AddCancelButton("Cancel", [&] { answers.push_back("Cancel"); });
    dialog.Show();
    Frame();
    Frame();
    // Buttons 300 units wide, 320 apart, 130 below the centre: "Cancel" centred at (1120, 410).
    const int x = 1120 * 2 / 3, y = 720 - 410 * 2 / 3;
    // This is pixel (746, 447), below the game button's lower edge at about 426, so the blue is
    // not that button's.
    EXPECT_GT(At(x, y).b, 200) << "the dialog's button is drawn";
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(*clicks, 0) << "the dialog covers the game";
    EXPECT_TRUE(answers.empty());
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
    Frame();
    EXPECT_EQ(answers, std::vector<std::string>{"Cancel"});
    EXPECT_TRUE(NativeServices::current().openDialogs().empty());
    // The same click as before the answer: it shows that the earlier zero was the dialog's doing
    // and not a button that takes no clicks.
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(*clicks, 1) << "the game takes touches again once the dialog is gone";
}

TEST_F(FrontEndTest, AdPanelCoversTheGameUntilItsCloseButtonAndBoxesShowWhereTheyArePlaced) {
    world().app().headless = false;  // as a windowed run is
    auto clicks = MakeButton();      // a game button at the screen's centre
    std::vector<std::string> events;
    AdSurface::Panel panel;
    panel.format = "Interstitial";
    panel.network = "Test";
    panel.unit = "unit-1";
    panel.duration = 1;
    panel.onClosed = [&] { events.push_back("closed"); };
    AdSurface::current().ShowPanel(panel);
    AdSurface::Box banner;
    banner.format = "Banner";
    banner.width = 600;
    banner.height = 100;
    // The box has a life of its own: closing the panel leaves it in place, and this id is what
    // removes it.
    const int boxId = AdSurface::current().PlaceBox(banner);
    Frame();
    Frame();
    EXPECT_LT(At(640, 600).r, 60) << "the panel covers the game";
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(*clicks, 0);
    // Windowed, the panel waits for a person even after its time.
    RunFor(2);
    EXPECT_TRUE(events.empty());
    // The close button: 200 × 90 units, 40 in from the top-right corner.
    const int x = 1780 * 2 / 3, y = 720 - 995 * 2 / 3;
    // The button's centre is 1920 - 40 - 100 = 1780 across and 1080 - 40 - 45 = 995 up, which is
    // pixel (1186, 57).
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_TRUE(AdSurface::current().panels().empty());
    // The banner box at the bottom-left, 600 × 100 units.
    EXPECT_GT(At(100, 720 - 30).r, 200) << "the banner's box is drawn";
    AdSurface::current().RemoveBox(boxId);
    Frame();
    Frame();
    // The same pixel as before the removal, 30 up from the bottom and so inside the box's 66
    // pixels of height.
    EXPECT_LT(At(100, 720 - 30).r, 60) << "a removed box is gone";
}

namespace {

// Columns and rows of the picture lit by white text, as a bounding box in pixels.
struct Lit {
    // Starts inside out, so that the first lit pixel sets all four sides; right stays -1 when
    // nothing is lit.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

}  // namespace

TEST_F(FrontEndTest, TextWiderThanItsRectangleOrWithLineBreaksWrapsInsideIt) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Require(*canvas).Stretch();
    auto* go = GameObject::Create("Label");
    go->transform().SetParent(&canvas->transform(), false);
    // 600×400 units centred: 400×266 pixels from (440, 227) in the 1280×720 window.
    RectTransform::Require(*go).sizeDelta = {600, 400};
    auto* text = go->AddComponent<Text>([](Text& t) {
        t.fontSize = 40;
        t.alignment = Text::Alignment::Center;
        t.color = {1, 1, 1, 1};
    });
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a long sentence",
         "Fly through the rings in order and cross the finish line before "
         "the countdown runs out"},
        {"line breaks", "First line\nSecond line\nThird"},
    };
    for (const Case& c : cases) {
        // The same label is used again, so the second text also has to replace the first one's
        // layout.
        text->text = c.text;
        Frame();
        Lit lit;
        // The scan covers the whole window, not just the label, so that text spilling out of its
        // rectangle is found.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (At(x, y).r > 128) {
                    lit.left = std::min(lit.left, x);
                    lit.right = std::max(lit.right, x);
                    lit.top = std::min(lit.top, y);
                    lit.bottom = std::max(lit.bottom, y);
                }
        // An empty picture would pass the two edge checks below, with left at 1 << 30 and right at
        // -1.
        ASSERT_GE(lit.right, 0) << c.what;
        EXPECT_GE(lit.left, 440) << c.what;
        EXPECT_LE(lit.right, 840) << c.what;
        // Several lines of a 40-unit font (27 pixels): taller than two of them.
        EXPECT_GT(lit.bottom - lit.top, 54) << c.what;
        // Centred lines: as much room on the left as on the right.
        EXPECT_NEAR(lit.left - 440, 840 - lit.right, 12) << c.what;
    }
}
