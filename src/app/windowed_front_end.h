#pragma once
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

// What main drives of the windowed front end. The front end and the window, GL and font libraries
// it links live in a module that only a windowed run loads, so a headless process never maps them.
class WindowedFrontEnd {
  public:
    virtual ~WindowedFrontEnd() = default;

    virtual bool Ok() const = 0;
    virtual std::string Error() const = 0;
    virtual void FitScreen() = 0;
    // The window's keyboard, mouse and touch become the engine's input source.
    virtual void UseWindowInput() = 0;
    // Handles pending window events; false once the window was closed.
    virtual bool PumpEvents() = 0;
    virtual void Render(engine::World& world) = 0;
    // Writes the frame drawn last as a PNG (between Render and Present).
    virtual bool Screenshot(const std::string& path) = 0;
    virtual void Present() = 0;
    virtual bool vsync() = 0;
};

// Loads the front-end module and opens a window; null with the reason when the module cannot be
// loaded. A window that did not open comes back with Ok() false and its Error().
std::unique_ptr<WindowedFrontEnd> OpenWindowedFrontEnd(const std::string& title, int width,
                                                       int height, std::string& error);

}  // namespace app
