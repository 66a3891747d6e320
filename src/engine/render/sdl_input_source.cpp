/*
 * Rebuilds the engine's input state from SDL's device state on each Poll, converting window
 * positions through the front end, then applies the cursor mode. SDL refreshes its keyboard and
 * mouse state as events are pumped, so pumping has to come before Poll.
 */
#include "engine/render/sdl_input_source.h"

#include <SDL2/SDL.h>

#include <array>
#include <utility>

#include "engine/input/input.h"
#include "engine/render/front_end.h"

namespace engine::render {
namespace {

// Engine keys by SDL scancode (layout independent: WASD stays where it is on any keyboard).
const std::array<std::pair<SDL_Scancode, KeyCode>, 64>& KeyMap() {
    // Built once, on first use. It fills 26 + 10 + 15 + 12 = 63 of the 64 slots; the last stays
    // zeroed.
    static const auto map = [] {
        std::array<std::pair<SDL_Scancode, KeyCode>, 64> m{};
        size_t n = 0;
        // Relies on both enums numbering A to Z consecutively.
        for (int i = 0; i < 26; ++i)
            m[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_A + i),
                      static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i)};
        // SDL puts the 0 key after 9, so it can't be part of the run from 1.
        m[n++] = {SDL_SCANCODE_0, KeyCode::Alpha0};
        for (int i = 0; i < 9; ++i)
            m[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i),
                      static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i)};
        const std::pair<SDL_Scancode, KeyCode> rest[] = {
            {SDL_SCANCODE_SPACE, KeyCode::Space},
            {SDL_SCANCODE_RETURN, KeyCode::Return},
            {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
            {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
            {SDL_SCANCODE_TAB, KeyCode::Tab},
            {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
            {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
            {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
            {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
            {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
            {SDL_SCANCODE_RALT, KeyCode::RightAlt},
            {SDL_SCANCODE_UP, KeyCode::UpArrow},
            {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
            {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
            {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        };
        for (const auto& p : rest) m[n++] = p;
        for (int i = 0; i < 12 && n < m.size(); ++i)
            m[n++] = {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i),
                      static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i)};
        return m;
    }();
    return map;
}

}  // namespace

void SdlInputSource::Poll(InputState& state) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    state.keys.reset();
    // The bound on scancode keeps the lookup inside the array SDL returned.
    for (const auto& [scancode, key] : KeyMap())
        if (key != KeyCode::None && scancode < count && keys[scancode])
            state.keys.set(static_cast<size_t>(key));

    int mx = 0, my = 0;
    const Uint32 buttons = SDL_GetMouseState(&mx, &my);
    int dx = 0, dy = 0;
    // Returns the motion since the previous call, so a second caller elsewhere would take motion
    // away from this one.
    SDL_GetRelativeMouseState(&dx, &dy);
    state.mouseButtons.reset();
    state.mouseButtons.set(0, (buttons & SDL_BUTTON_LMASK) != 0);
    // Engine button 1 is right and 2 is middle, whereas SDL numbers middle before right.
    state.mouseButtons.set(1, (buttons & SDL_BUTTON_RMASK) != 0);
    state.mouseButtons.set(2, (buttons & SDL_BUTTON_MMASK) != 0);
    state.mousePosition = frontEnd_.ToScreen(static_cast<float>(mx), static_cast<float>(my));
    // Subtracting the converted origin leaves only scale and flip: in a 600 high window at 1:1,
    // moving 10 down gives 590 - 600 = -10.
    const glm::vec2 origin = frontEnd_.ToScreen(0, 0);
    // Relative motion in screen units, y up.
    state.mouseDelta = frontEnd_.ToScreen(static_cast<float>(dx), static_cast<float>(dy)) - origin;

    state.touches.clear();
    for (int d = 0; d < SDL_GetNumTouchDevices(); ++d) {
        const SDL_TouchID device = SDL_GetTouchDevice(d);
        for (int f = 0; f < SDL_GetNumTouchFingers(device); ++f) {
            const SDL_Finger* finger = SDL_GetTouchFinger(device, f);
            if (!finger) continue;
            TouchPoint t;
            t.fingerId = static_cast<int>(finger->id & 0xffff);
            // SDL gives finger positions as 0..1 fractions of the window, so they are scaled to
            // its size first.
            t.position = frontEnd_.ToScreen(finger->x * static_cast<float>(frontEnd_.width()),
                                            finger->y * static_cast<float>(frontEnd_.height()));
            state.touches.push_back(t);
        }
    }

    state.axes.clear();  // no analog devices

    const bool lock = Cursor::lockState() == CursorLockMode::Locked;
    // The mode is switched only when the request changes; locked_ holds the last one applied.
    if (lock != locked_) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        locked_ = lock;
    }
    // A locked cursor stays hidden even if the game asks for it to be visible.
    SDL_ShowCursor(Cursor::visible() && !lock ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine::render
