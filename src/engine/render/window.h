#pragma once
#include <functional>
#include <string>

union SDL_Event;

namespace engine::render {

// An SDL2 window with an OpenGL 3.3 core context (vsync where available).
class Window {
  public:
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Ok() const { return window_ != nullptr && context_ != nullptr; }
    const std::string& Error() const { return error_; }
    // Drawable size in pixels.
    int width() const;
    int height() const;
    // Pumps events into the handler; false once the window was closed.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
    void Swap();
    bool vsync() const { return vsync_; }
    // The SDL_Window*, for tests and platform glue.
    void* native() const { return window_; }

  private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    std::string error_;
};

}  // namespace engine::render
