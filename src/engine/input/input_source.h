#pragma once
#include <bitset>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/key_code.h"

namespace engine {

struct TouchPoint {
    int fingerId = 0;
    glm::vec2 position{0.0f};
};

// What a device shows at one moment. Positions are screen pixels, origin at the lower left.
struct InputState {
    std::bitset<kKeyCount> keys;
    std::bitset<3> mouseButtons;  // left, right, middle
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};  // movement since the previous poll
    std::vector<TouchPoint> touches;
    // Analog values by axis name (a stick, an autopilot); they win over keys when larger.
    std::unordered_map<std::string, float> axes;
};

// Where input comes from: the window's devices, or a script. Polled once at each frame start.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void Poll(InputState& state) = 0;
};

// Input set by code, for headless play and tests: what is set stays held until changed.
class ScriptedInputSource final : public InputSource {
  public:
    void Poll(InputState& state) override {
        state = state_;
        state_.mouseDelta = glm::vec2(0.0f);
    }

    void SetKey(KeyCode key, bool down) { state_.keys.set(static_cast<size_t>(key), down); }
    void Press(KeyCode key) { SetKey(key, true); }
    void Release(KeyCode key) { SetKey(key, false); }
    void SetMouseButton(int button, bool down) {
        if (button >= 0 && button < 3) state_.mouseButtons.set(static_cast<size_t>(button), down);
    }
    void SetMousePosition(glm::vec2 position) {
        state_.mouseDelta += position - state_.mousePosition;
        state_.mousePosition = position;
    }
    // A finger put down, or moved, at a position.
    void SetTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId);
    void SetAxis(const std::string& name, float value) { state_.axes[name] = value; }
    void ClearAxis(const std::string& name) { state_.axes.erase(name); }
    void Reset() { state_ = InputState{}; }

  private:
    InputState state_;
};

}  // namespace engine
