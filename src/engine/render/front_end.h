#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine::render {

// The windowed front end: a window, the renderer, and the mapping of window events onto the
// engine's screen and pointer path. The UI is laid out for 1920×1080 landscape: the engine's screen
// is 1080 units high and as wide as the window's shape asks, stretched over the drawable.
class FrontEnd {
  public:
    static constexpr int kReferenceHeight = 1080;

    FrontEnd(const std::string& title, int width, int height);
    bool Ok() const { return window_.Ok() && renderer_ && renderer_->Ok(); }
    std::string Error() const;

    // Handles pending window events; false once the window was closed.
    bool PumpEvents();
    // Draws the current world into the back buffer; Present shows it.
    void Render(World& world);
    void Present() { window_.Swap(); }
    // Writes the frame drawn last as a PNG (between Render and Present).
    bool Screenshot(const std::string& path);

    // Window pixels (origin top-left) to engine screen units (origin bottom-left).
    glm::vec2 ToScreen(float x, float y) const;
    void FitScreen();

    int width() const { return window_.width(); }
    int height() const { return window_.height(); }
    Window& window() { return window_; }
    Renderer& renderer() { return *renderer_; }

  private:
    Window window_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::render
