/*
 * Ties the window, the renderer and the engine's input together. Window events pass through
 * PumpEvents, which turns positions into engine units with ToScreen and hands them to the
 * EventSystem as pointer, text or key input. ToScreen depends on the Screen size that FitScreen
 * sets, so FitScreen has to run whenever the window's shape changes.
 */
#include "engine/render/front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/render/ad_presenter.h"
#include "engine/render/modal_form_presenter.h"
#include "engine/render/native_presenter.h"
#include "engine/render/pose_history.h"
#include "engine/ui/event_system.h"

namespace engine::render {

// Without a working window no renderer is made and renderer_ stays null. Render, Screenshot and
// renderer() dereference it unchecked, so a caller must see Ok() return true first.
FrontEnd::FrontEnd(const std::string& title, int width, int height)
    : window_(title, width, height) {
    if (window_.Ok()) renderer_ = std::make_unique<Renderer>();
    // Before any body exists, so that its step hook runs ahead of the physics world's.
    World::Current().System<PoseHistory>();
    World::Current().System<NativePresenter>();
    World::Current().System<ModalFormPresenter>();
    World::Current().System<AdPresenter>();
}

// The window's error comes first, since a failed window is also why the renderer is absent.
std::string FrontEnd::Error() const {
    if (!window_.Ok()) return window_.Error();
    return renderer_ ? renderer_->Error() : std::string("no renderer");
}

void FrontEnd::FitScreen() {
    const int h = std::max(1, window_.height());
    // Multiplies before dividing to keep integer precision: a 1280x720 window gives 1280 * 1080 /
    // 720 = 1920 units of width, a square one gives 1080. The lower bounds of 1 prevent a division
    // by zero and an empty screen.
    Screen::SetResolution(std::max(1, window_.width() * kReferenceHeight / h), kReferenceHeight);
    // The display's density in the engine's screen units, so that an inch stays an inch however
    // the window is stretched; a display that does not say keeps the last value.
    float ddpi = 0;
    auto* sdlWindow = static_cast<SDL_Window*>(window_.native());
    const int display = sdlWindow ? SDL_GetWindowDisplayIndex(sdlWindow) : -1;
    // Scaled by units per pixel: 96 dots per inch on a window 720 pixels high become 96 * 1080 /
    // 720 = 144.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi * static_cast<float>(kReferenceHeight) / static_cast<float>(h));
}

// Scales each axis and flips y. In a 1280x720 window with a 1920x1080 screen, pixel (640, 180)
// becomes (960, 810).
glm::vec2 FrontEnd::ToScreen(float x, float y) const {
    const float w = static_cast<float>(std::max(1, window_.width()));
    const float h = static_cast<float>(std::max(1, window_.height()));
    return {x * static_cast<float>(Screen::width()) / w,
            (h - y) * static_cast<float>(Screen::height()) / h};
}

bool FrontEnd::PumpEvents() {
    auto& events = EventSystem::current();
    return window_.PollEvents([&](const SDL_Event& e) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitScreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse events; the finger events carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // The mouse is pointer 0, and only its left button gets this far.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    events.PointerDown(0, ToScreen(static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)));
                else
                    events.PointerUp(0, ToScreen(static_cast<float>(e.button.x),
                                                 static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Sent whether or not a button is held; motion that SDL synthesised from a touch
                // is dropped, as the finger events below report it.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    events.PointerMove(0, ToScreen(static_cast<float>(e.motion.x),
                                                   static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions are fractions of the window; ids follow the mouse's 0.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
                // ToScreen expects pixels, so the fractions are multiplied back first: (0.5, 0.25)
                // in a 1280x720 window is pixel (640, 180).
                const glm::vec2 p = ToScreen(e.tfinger.x * static_cast<float>(window_.width()),
                                             e.tfinger.y * static_cast<float>(window_.height()));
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
                // Only editing keys are taken from key events; characters come through
                // SDL_TEXTINPUT, and handling them here as well would enter them twice. SDL
                // repeats this event while a key is held, so holding Backspace keeps sending it.
                if (e.key.keysym.sym == SDLK_BACKSPACE)
                    events.KeyInput(EventSystem::Key::Backspace);
                if (e.key.keysym.sym == SDLK_RETURN) events.KeyInput(EventSystem::Key::Return);
                break;
            default:
                break;
        }
    });
}

void FrontEnd::Render(World& world) {
    renderer_->Draw(world, window_.width(), window_.height());
}

bool FrontEnd::Screenshot(const std::string& path) {
    return renderer_->SaveScreenshot(path, window_.width(), window_.height());
}

}  // namespace engine::render
