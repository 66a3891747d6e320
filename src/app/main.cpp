#include <CLI/CLI.hpp>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/sample_scene.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"

namespace {

// The UI is laid out for 1920×1080 landscape: the engine's screen is 1080 units high and as wide
// as the window's shape asks, and the renderer stretches it over the drawable.
constexpr int kReferenceHeight = 1080;

void FitScreen(const engine::render::Window& window) {
    const int h = std::max(1, window.height());
    engine::Screen::SetResolution(std::max(1, window.width() * kReferenceHeight / h),
                                  kReferenceHeight);
}

// Window pixels (origin top-left) to screen units (origin bottom-left).
glm::vec2 ToScreen(const engine::render::Window& window, float x, float y) {
    const float sx = static_cast<float>(engine::Screen::width()) / std::max(1, window.width());
    const float sy = static_cast<float>(engine::Screen::height()) / std::max(1, window.height());
    return {x * sx, (static_cast<float>(window.height()) - y) * sy};
}

void ForwardPointer(const engine::render::Window& window, const SDL_Event& e) {
    auto& events = engine::EventSystem::current();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                events.PointerDown(0, ToScreen(window, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                events.PointerUp(0, ToScreen(window, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                events.PointerMove(0, ToScreen(window, e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touches are normalised to the window; ids past the mouse's.
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            const glm::vec2 p =
                ToScreen(window, e.tfinger.x * window.width(), e.tfinger.y * window.height());
            if (e.type == SDL_FINGERDOWN)
                events.PointerDown(id, p);
            else if (e.type == SDL_FINGERUP)
                events.PointerUp(id, p);
            else
                events.PointerMove(id, p);
            break;
        }
        case SDL_TEXTINPUT:
            events.TextInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                events.KeyInput(engine::EventSystem::Key::Backspace);
            if (e.key.keysym.sym == SDLK_RETURN) events.KeyInput(engine::EventSystem::Key::Return);
            break;
        default:
            break;
    }
}

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    bool device = false;
    bool autoplay = false;
};

void SetUp(engine::World& world, const Options& o) {
    auto& app = world.app();
    app.headless = o.headless;
    app.device = o.device;
    if (!o.dataDir.empty()) app.persistentDataPath = o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);
    app::RegisterSampleScenes();
}

bool StartScene(const Options& o) {
    return engine::SceneManager::LoadScene(o.scene.empty() ? app::kSampleScene : o.scene);
}

void Report() {
    std::printf("skyrunner: ran %d frames, %.2f s of game time\n", engine::Time::frameCount(),
                static_cast<double>(engine::Time::time()));
    std::printf("skyrunner: %s\n", app::SampleReport().c_str());
}

int RunHeadless(const Options& o) {
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    SetUp(world, o);
    if (!StartScene(o)) return 2;
    const double limitSeconds = o.seconds.value_or(o.frames ? 1e12 : 4.5);
    const int limitFrames = o.frames.value_or(INT32_MAX);
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        world.Tick();
        if (world.QuitRequested()) break;
    }
    world.Quit();
    Report();
    return 0;
}

int RunWindowed(const Options& o) {
    // A screenshot run is reproducible: it steps the virtual clock like a headless one.
    const bool fixedClock = !o.screenshot.empty();
    std::unique_ptr<engine::Clock> clock;
    if (fixedClock)
        clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<engine::RealClock>();
    engine::World world(std::move(clock));
    SetUp(world, o);
    engine::render::Window window(engine::Application::productName(), 1280, 720);
    if (!window.Ok()) {
        std::fprintf(stderr, "skyrunner: no window (%s); running headless\n",
                     window.Error().c_str());
        return -1;
    }
    engine::render::Renderer renderer;
    if (!renderer.Ok()) {
        std::fprintf(stderr, "skyrunner: %s\n", renderer.Error().c_str());
        return 3;
    }
    FitScreen(window);
    if (!StartScene(o)) return 2;
    const int limitFrames = o.frames.value_or(INT32_MAX);
    const double limitSeconds = o.seconds.value_or(1e12);
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        if (!window.PollEvents([&](const SDL_Event& e) {
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    FitScreen(window);
                ForwardPointer(window, e);
            }))
            break;
        world.Tick();
        if (world.QuitRequested()) break;
        renderer.Draw(world, window.width(), window.height());
        if (!o.screenshot.empty() && i + 1 == limitFrames) {
            if (!renderer.SaveScreenshot(o.screenshot, window.width(), window.height())) {
                std::fprintf(stderr, "skyrunner: could not write %s\n", o.screenshot.c_str());
                return 4;
            }
            std::printf("skyrunner: screenshot written to %s\n", o.screenshot.c_str());
        }
        window.Swap();
        // Pace to the target rate where vsync does not.
        if (!window.vsync() && !fixedClock) {
            next += std::chrono::microseconds(1000000 /
                                              std::max(1, engine::Application::targetFrameRate()));
            std::this_thread::sleep_until(next);
        }
    }
    world.Quit();
    Report();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyrunner: a jet-suit racing game"};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of play")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (default: XDG data folder)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames) to this PNG");
    cli.add_flag("--device", o.device, "Behave as a phone (touch controls forced)");
    cli.add_flag("--autoplay", o.autoplay,
                 "Play by itself: menus and a race flown by an autopilot");
    CLI11_PARSE(cli, argc, argv);

    if (!o.screenshot.empty()) {
        if (o.headless) {
            std::fprintf(stderr, "skyrunner: --screenshot needs a window; drop --headless\n");
            return 2;
        }
        if (!o.frames) o.frames = 60;
    }
    if (!o.headless) {
        const int rc = RunWindowed(o);
        if (rc >= 0) return rc;
        if (!o.screenshot.empty()) return 3;
        o.headless = true;
    }
    return RunHeadless(o);
}
