#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_source.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

// A named axis: keys pull it to -1 or 1, or the mouse moves it.
struct AxisDef {
    enum class Type { Keys, MouseX, MouseY };
    std::string name;
    Type type = Type::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float sensitivity = 3.0f;  // keys: units per second toward the target; mouse: per pixel
    float gravity = 3.0f;      // keys: units per second back to 0 when released
    bool snap = true;          // keys: reversing jumps to 0 first
};

// Samples the input source once at each frame start; everything read during the frame sees that
// sample. Created on first use.
class InputSystem : public WorldSystem {
  public:
    InputSystem();
    static InputSystem& Current() { return World::Current().System<InputSystem>(); }

    void OnInput() override;

    void SetSource(std::unique_ptr<InputSource> source);
    InputSource& source() { return *source_; }
    // The scripted source, installed in place of any other on first use.
    ScriptedInputSource& Scripted();

    void DefineAxis(AxisDef axis);
    const AxisDef* FindAxis(std::string_view name) const;
    float Axis(std::string_view name, bool raw);

    const InputState& state() const { return current_; }
    const InputState& previous() const { return previous_; }
    const std::vector<Touch>& touches() const { return touches_; }

    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

  private:
    struct AxisValue {
        AxisDef def;
        float smoothed = 0.0f;
    };
    float RawKeys(const AxisDef& def) const;
    float Analog(const std::string& name, float keys) const;
    AxisValue* Find(std::string_view name);

    std::unique_ptr<InputSource> source_;
    InputState current_, previous_;
    std::vector<Touch> touches_;
    std::vector<Touch> touchScratch_;
    std::vector<AxisValue> axes_;
    std::vector<std::string> warned_;
};

// What game code reads, in the usual static form.
class Input {
  public:
    // Smoothed for keys; GetAxisRaw gives -1, 0 or 1 (or the analog value). An axis that is not
    // set up reads 0 and logs one error.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();  // a key or mouse button went down this frame

    static glm::vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index);

    static void SetSource(std::unique_ptr<InputSource> source);
    static ScriptedInputSource& Scripted();
};

class Cursor {
  public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
