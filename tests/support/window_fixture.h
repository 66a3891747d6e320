#pragma once
// A world drawn in a real window: a private Xvfb with Mesa's software renderer and the windowed
// front end on it. Where no X server or window can be had the test fails on CI, else skips.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/front_end.h"
#include "test_world.h"
#include "xvfb.h"

class WindowTest : public WorldTest {
  protected:
    // Opens the window; test fixtures call it first in SetUp and return when it skipped.
    void OpenWindow(const std::string& title, int width = 1280, int height = 720) {
        title_ = title;
        xvfb_ = std::make_unique<Xvfb>();
        if (!xvfb_->Ok()) SKY_NO_WINDOW("Xvfb could not start");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        frontEnd_ = std::make_unique<engine::render::FrontEnd>(title, width, height);
        if (!frontEnd_->window().Ok()) SKY_NO_WINDOW("no window: " << frontEnd_->Error());
        ASSERT_TRUE(frontEnd_->Ok()) << frontEnd_->Error();
        frontEnd_->FitScreen();
    }
    // One frame: events, tick, draw; keeps what was drawn in pixels_ (w_ x h_ RGBA, top row
    // first). With SKY_SHOTS=DIR each frame is also written there as a PNG.
    void Frame() {
        frontEnd_->PumpEvents();
        RunFrames(1);
        frontEnd_->Render(world());
        w_ = frontEnd_->window().width();
        h_ = frontEnd_->window().height();
        pixels_ = frontEnd_->renderer().ReadPixels(w_, h_);
        if (const char* dir = std::getenv("SKY_SHOTS"))
            frontEnd_->Screenshot(std::string(dir) + "/" + title_ + "-" + std::to_string(shot_++) +
                                  ".png");
        frontEnd_->Present();
    }
    void TearDown() override {
        frontEnd_.reset();
        xvfb_.reset();
    }

    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<engine::render::FrontEnd> frontEnd_;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;

  private:
    std::string title_;
    int shot_ = 0;
};
