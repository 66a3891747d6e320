/*
 * Walks from the main menu to pilot selection by clicking buttons in a real window, and checks
 * colours in the picture read back from the renderer. SetUp starts the X server, then the front
 * end on it, then registers the scenes that the test loads. Frame is the heart of the fixture: it
 * delivers input, advances the game, draws and stores the pixels, and the waiting and clicking
 * helpers are built on it. Positions are given in a 1920x1080 interface and scaled to the window,
 * so one test body serves both window sizes.
 */
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scenes.h"
#include "app/menu_scenes.h"
#include "app/race_scene.h"
#include "engine/engine.h"
#include "engine/render/front_end.h"
#include "engine/ui/ui.h"
#include "test_world.h"
#include "xvfb.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b;
};

struct WindowSize {
    int width, height;
};

// The game's screens drawn in a window of the given size on a private X server, pressed with the
// mouse the way a person clicks.
class ScreensWindowTest : public WorldTest, public ::testing::WithParamInterface<WindowSize> {
  protected:
    void SetUp() override {
        const WindowSize size = GetParam();
        // The server must run before the front end is made, since the front end's window opens on
        // it.
        xvfb_ = std::make_unique<Xvfb>(size.width, size.height);
        if (!xvfb_->Ok()) SKY_NO_WINDOW("Xvfb could not start");
        // Mesa reads this variable when the GL driver is loaded, so it is set before the window
        // and its context exist.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        frontEnd_ = std::make_unique<render::FrontEnd>("screens", size.width, size.height);
        if (!frontEnd_->window().Ok()) SKY_NO_WINDOW("no window: " << frontEnd_->Error());
        ASSERT_TRUE(frontEnd_->Ok()) << frontEnd_->Error();
        frontEnd_->FitScreen();
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
    }
    void TearDown() override {
        // The window goes first, while the X server it is connected to still runs.
        frontEnd_.reset();
        xvfb_.reset();
    }

    // Runs game time with the window pumped and drawn, then reads the last picture.
    void Play(double seconds) {
        const double end = Time::unscaledTime() + seconds;
        // The loop body runs before the test of the time, so even a zero duration draws one frame
        // and fills pixels_. Unscaled time keeps a slowed or paused game from stretching the wait.
        do Frame();
        while (Time::unscaledTime() < end);
    }
    void Frame() {
        frontEnd_->PumpEvents();
        RunFrames(1);
        frontEnd_->Render(world());
        w_ = frontEnd_->window().width();
        h_ = frontEnd_->window().height();
        // The pixels are read before Present, because the contents of the back buffer are not
        // defined after a swap.
        pixels_ = frontEnd_->renderer().ReadPixels(w_, h_);
        frontEnd_->Present();
    }
    void Shot(const std::string& name) {
        // Pictures are written only when SKY_SHOTS names a directory, for example menu-720.png for
        // the smaller window; the checks do not depend on them.
        if (const char* dir = std::getenv("SKY_SHOTS"))
            frontEnd_->Screenshot(std::string(dir) + "/" + name + "-" +
                                  std::to_string(GetParam().height) + ".png");
    }
    // The pixel at a point of the 1920x1080 interface.
    Pixel At(glm::vec2 u) const {
        // In a 1280x720 window {1700, 900} becomes x = 1133 and y = 720 - 1 - 600 = 119. The extra
        // 1 maps interface y = 0 to the last row, 719, and not one past it. A frame must have been
        // drawn first, since w_ and h_ start at 0.
        const int x = static_cast<int>(u.x * static_cast<float>(w_) / 1920.0f);
        const int y = h_ - 1 - static_cast<int>(u.y * static_cast<float>(h_) / 1080.0f);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static glm::vec2 Centre(const std::string& button) {
        // Hidden buttons with the same name are passed over. With no match the failure is recorded
        // without stopping the test, and the origin is returned.
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject().name() == button && b->gameObject().activeInHierarchy())
                return RectTransform::Of(b->gameObject())->worldRect().center();
        ADD_FAILURE() << button << " is not on the screen";
        return {0, 0};
    }
    // A point just inside the button's lower-left corner, clear of its caption.
    static glm::vec2 Corner(const std::string& button) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->gameObject().name() == button && b->gameObject().activeInHierarchy()) {
                const Rect r = RectTransform::Of(b->gameObject())->worldRect();
                // In the 1280x720 window the 12 units come to 8 pixels.
                return {r.x + 12, r.y + 12};
            }
        ADD_FAILURE() << button << " is not on the screen";
        return {0, 0};
    }
    void Click(const std::string& button) {
        // The position is taken once, so press and release land on the same point even if the
        // button moves in between.
        const glm::vec2 u = Centre(button);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(u.x * static_cast<float>(w_) / 1920.0f);
            e.button.y = h_ - static_cast<int>(u.y * static_cast<float>(h_) / 1080.0f);
            SDL_PushEvent(&e);
            // Press and release each get a frame of their own, as with a real click that lasts
            // longer than one frame.
            Frame();
        }
    }
    void Until(const std::string& scene) {
        // The limit of 900 frames turns a scene that never arrives into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 900 && SceneManager::GetActiveScene().name() != scene; ++i) Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), scene);
        Play(1.5);  // the fade back
    }

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<render::FrontEnd> frontEnd_;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

// The orange of the buttons that lead on.
bool Accent(Pixel p) {
    // The band for green keeps out both red and yellow, and the low limit for blue keeps out greys
    // and white.
    return p.r > 200 && p.g > 100 && p.g < 170 && p.b < 70;
}

}  // namespace

// Menu, mode panel, level and pilot selection, each drawn with its way on in sight and taking
// the mouse; the pilot's own camera shows the pilot on a plain sky.
TEST_P(ScreensWindowTest, TheScreensDrawAndTakeTheMouse) {
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    Until("MainMenu");
    Play(1.5);  // the panels slide in
    Shot("menu");
    EXPECT_TRUE(Accent(At(Corner(app::kPlayButton))));

    Click(app::kPlayButton);
    Play(1.5);
    Shot("fake-loading");
    // With the 1.5 seconds before it this makes 3.5 seconds since the click, enough for the
    // loading display to give way to the mode panel.
    Play(2.0);
    Shot("modes");
    EXPECT_TRUE(Accent(At(Corner(app::kRaceModeButton))));

    Click(app::kRaceModeButton);
    Until("LevelSelection");
    Shot("levels");
    EXPECT_TRUE(Accent(At(Corner(app::kNextButton))));

    Click(app::kNextButton);
    Until("PlayerSelection");
    Shot("pilots");
    EXPECT_TRUE(Accent(At(Corner(app::kPlayLevelButton))));
    const Pixel sky = At({1700, 900});
    // The centre of the interface is compared with a point at the upper right. The three channel
    // differences are added, so 20 in each, 60 together, would not yet count as a visible model.
    const Pixel pilot = At({960, 540});
    EXPECT_GT(std::abs(sky.r - pilot.r) + std::abs(sky.g - pilot.g) + std::abs(sky.b - pilot.b), 60)
        << "the model stands in the middle";
    Click(app::kNextPilotButton);
    Click(app::kNextPilotButton);
    Play(0.2);
    Shot("pilot-for-sale");
    // The same button was orange for the first pilot, so the lost colour comes from the change of
    // pilot.
    EXPECT_FALSE(Accent(At(Corner(app::kPlayLevelButton)))) << "a locked pilot cannot fly";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensWindowTest,
                         ::testing::Values(WindowSize{1920, 1080}, WindowSize{1280, 720}),
                         [](const auto& info) {
                             // The names are joined with an x, giving 1280x720, because GoogleTest
                             // allows only letters, digits and underscores in them.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
