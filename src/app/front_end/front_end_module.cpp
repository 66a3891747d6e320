// The windowed front end as a module. It binds to the engine in the program that loads it (which
// exports its symbols), so there is one world, one input and one log.
#include <memory>

#include "app/windowed_front_end.h"
#include "engine/input/input.h"
#include "engine/render/front_end.h"
#include "engine/render/sdl_input_source.h"

namespace app {
namespace {

class FrontEndModule final : public WindowedFrontEnd {
  public:
    FrontEndModule(const std::string& title, int width, int height)
        : frontEnd_(title, width, height) {}

    bool Ok() const override { return frontEnd_.Ok(); }
    std::string Error() const override { return frontEnd_.Error(); }
    void FitScreen() override { frontEnd_.FitScreen(); }
    void UseWindowInput() override {
        engine::Input::SetSource(std::make_unique<engine::render::SdlInputSource>(frontEnd_));
    }
    bool PumpEvents() override { return frontEnd_.PumpEvents(); }
    void Render(engine::World& world) override { frontEnd_.Render(world); }
    bool Screenshot(const std::string& path) override { return frontEnd_.Screenshot(path); }
    void Present() override { frontEnd_.Present(); }
    bool vsync() override { return frontEnd_.window().vsync(); }

  private:
    engine::render::FrontEnd frontEnd_;
};

}  // namespace
}  // namespace app

extern "C" app::WindowedFrontEnd* SkyOpenFrontEnd(const std::string& title, int width, int height) {
    return new app::FrontEndModule(title, width, height);
}
