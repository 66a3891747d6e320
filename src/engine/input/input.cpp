/*
 * Samples one input source per frame and answers queries from that sample. OnInput makes the last
 * sample previous_, polls the source into current_, then derives touch phases and eases the key
 * axes. Queries on Input read these stored states, so key and button presses or releases are
 * differences between the two samples. Axes are looked up by name, and an analog value under the
 * same name can override a key axis.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Keeps one entry per finger id: a known finger is moved, a new one appended.
void ScriptedInputSource::SetTouch(int fingerId, glm::vec2 position) {
    for (TouchPoint& t : state_.touches) {
        if (t.fingerId == fingerId) {
            t.position = position;
            return;
        }
    }
    state_.touches.push_back({fingerId, position});
}

void ScriptedInputSource::EndTouch(int fingerId) {
    std::erase_if(state_.touches, [&](const TouchPoint& t) { return t.fingerId == fingerId; });
}

// ----------------------------------------------------------------------------------------------

InputSystem::InputSystem() : source_(std::make_unique<ScriptedInputSource>()) {
    using T = AxisDef::Type;
    using K = KeyCode;
    DefineAxis({"Horizontal", T::Keys, K::LeftArrow, K::RightArrow, K::A, K::D});
    DefineAxis({"Vertical", T::Keys, K::DownArrow, K::UpArrow, K::S, K::W});
    DefineAxis({"Roll", T::Keys, K::Q, K::E});
    DefineAxis({"Hover", T::Keys, K::F, K::R});
    DefineAxis({"Mouse X", T::MouseX, K::None, K::None, K::None, K::None, 0.1f, 0, false});
    DefineAxis({"Mouse Y", T::MouseY, K::None, K::None, K::None, K::None, 0.1f, 0, false});
}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
    // Null falls back to a scripted source, so OnInput can poll source_ without a check.
    source_ = source ? std::move(source) : std::make_unique<ScriptedInputSource>();
}

// A source of another type is discarded and replaced by a new scripted one.
ScriptedInputSource& InputSystem::Scripted() {
    if (auto* s = dynamic_cast<ScriptedInputSource*>(source_.get())) return *s;
    source_ = std::make_unique<ScriptedInputSource>();
    return static_cast<ScriptedInputSource&>(*source_);
}

void InputSystem::DefineAxis(AxisDef axis) {
    // Redefining an axis keeps its smoothed value, so its reading does not restart from zero.
    if (AxisValue* v = Find(axis.name)) {
        v->def = std::move(axis);
        return;
    }
    axes_.push_back({std::move(axis), 0.0f});
}

InputSystem::AxisValue* InputSystem::Find(std::string_view name) {
    for (AxisValue& a : axes_)
        if (a.def.name == name) return &a;
    return nullptr;
}

const AxisDef* InputSystem::FindAxis(std::string_view name) const {
    for (const AxisValue& a : axes_)
        if (a.def.name == name) return &a.def;
    return nullptr;
}

float InputSystem::RawKeys(const AxisDef& def) const {
    auto held = [&](KeyCode k) {
        return k != KeyCode::None && current_.keys.test(static_cast<size_t>(k));
    };
    float v = 0.0f;
    // Main and alternative keys count once together and opposite directions cancel: both positive
    // keys held give 1, a positive and a negative one give 0.
    if (held(def.positive) || held(def.altPositive)) v += 1.0f;
    if (held(def.negative) || held(def.altNegative)) v -= 1.0f;
    return v;
}

float InputSystem::Analog(const std::string& name, float keys) const {
    auto it = current_.axes.find(name);
    if (it == current_.axes.end()) return keys;
    // The stronger input wins and a tie goes to the keys: 0.4 against a key value of 1 gives 1,
    // while -0.7 against 0.3 gives -0.7.
    const float a = std::clamp(it->second, -1.0f, 1.0f);
    return std::abs(a) > std::abs(keys) ? a : keys;
}

void InputSystem::OnInput() {
    // Swapped, not rebuilt, so the states' buffers are reused from frame to frame; a source
    // overwrites every field.
    std::swap(previous_, current_);
    source_->Poll(current_);

    // Touch phases from what the fingers did since the last sample.
    std::vector<Touch>& next = touchScratch_;
    next.clear();
    for (const TouchPoint& p : current_.touches) {
        // Began stands for a finger with no earlier entry; the loop below replaces it when
        // previous_ has the same id.
        Touch t{p.fingerId, p.position, glm::vec2(0.0f), TouchPhase::Began};
        for (const TouchPoint& q : previous_.touches) {
            if (q.fingerId != p.fingerId) continue;
            t.deltaPosition = p.position - q.position;
            t.phase =
                t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        next.push_back(t);
    }
    for (const TouchPoint& q : previous_.touches) {
        const bool still =
            std::any_of(current_.touches.begin(), current_.touches.end(),
                        [&](const TouchPoint& p) { return p.fingerId == q.fingerId; });
        // A lifted finger is reported once more at its last position; by the next sample previous_
        // no longer has it.
        if (!still) next.push_back({q.fingerId, q.position, glm::vec2(0.0f), TouchPhase::Ended});
    }
    std::swap(touches_, next);

    // Key axes ease toward their target on real time, so they work while the game is paused.
    const float dt = Time::unscaledDeltaTime();
    for (AxisValue& a : axes_) {
        if (a.def.type != AxisDef::Type::Keys) continue;
        const float target = RawKeys(a.def);
        float& v = a.smoothed;
        // With snap, reversing direction drops the old value at once: 0.6 with target -1 starts
        // from 0.
        if (a.def.snap && target != 0.0f && v * target < 0.0f) v = 0.0f;
        if (target != 0.0f) {
            // Capped by the distance left, so it cannot overshoot. At sensitivity 3 and dt 0.02
            // the step is 0.06, but from 0.97 toward 1 it is 0.03.
            v += std::copysign(std::min(a.def.sensitivity * dt, std::abs(target - v)), target - v);
        } else {
            // With no key held the value falls at gravity per second, and the cap stops it at
            // zero.
            const float step = std::min(a.def.gravity * dt, std::abs(v));
            v -= std::copysign(step, v);
        }
    }
}

float InputSystem::Axis(std::string_view name, bool raw) {
    AxisValue* a = Find(name);
    if (!a) {
        // An unknown name is logged once rather than on each read, and reads as 0.
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.emplace_back(name);
            Log::Error("Input axis '" + std::string(name) + "' is not set up");
        }
        return 0.0f;
    }
    switch (a->def.type) {
        case AxisDef::Type::MouseX:
            // Not clamped or scaled by time: with sensitivity 0.1, a delta of 25 reads 2.5.
            return current_.mouseDelta.x * a->def.sensitivity;
        case AxisDef::Type::MouseY:
            return current_.mouseDelta.y * a->def.sensitivity;
        case AxisDef::Type::Keys:
            break;
    }
    // raw skips the easing of keys; an analog value can win in either case.
    return Analog(a->def.name, raw ? RawKeys(a->def) : a->smoothed);
}

// ----------------------------------------------------------------------------------------------

namespace {
InputSystem& Sys() {
    return InputSystem::Current();
}
bool KeyIn(const InputState& s, KeyCode k) {
    // None and Count are never reported as down.
    return k != KeyCode::None && k != KeyCode::Count && s.keys.test(static_cast<size_t>(k));
}
bool ButtonIn(const InputState& s, int b) {
    // Buttons outside 0 to 2 read as up instead of reaching test, which throws when out of range.
    return b >= 0 && b < 3 && s.mouseButtons.test(static_cast<size_t>(b));
}
}  // namespace

float Input::GetAxis(std::string_view name) {
    return Sys().Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return Sys().Axis(name, true);
}

bool Input::GetKey(KeyCode key) {
    return KeyIn(Sys().state(), key);
}
bool Input::GetKeyDown(KeyCode key) {
    // True for a single sample, the first with the key down.
    return KeyIn(Sys().state(), key) && !KeyIn(Sys().previous(), key);
}
bool Input::GetKeyUp(KeyCode key) {
    return !KeyIn(Sys().state(), key) && KeyIn(Sys().previous(), key);
}
bool Input::anyKey() {
    return Sys().state().keys.any() || Sys().state().mouseButtons.any();
}
bool Input::anyKeyDown() {
    const InputState& c = Sys().state();
    const InputState& p = Sys().previous();
    // Compared bit by bit, so a new press counts even while another key stays held.
    return (c.keys & ~p.keys).any() || (c.mouseButtons & ~p.mouseButtons).any();
}

glm::vec2 Input::mousePosition() {
    return Sys().state().mousePosition;
}
bool Input::GetMouseButton(int button) {
    return ButtonIn(Sys().state(), button);
}
bool Input::GetMouseButtonDown(int button) {
    return ButtonIn(Sys().state(), button) && !ButtonIn(Sys().previous(), button);
}
bool Input::GetMouseButtonUp(int button) {
    return !ButtonIn(Sys().state(), button) && ButtonIn(Sys().previous(), button);
}

// Includes touches that ended in this sample.
int Input::touchCount() {
    return static_cast<int>(Sys().touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& t = Sys().touches();
    // The index is a position in the current list, not a finger id; one out of range logs a
    // warning and yields a default Touch.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Warning("Input.GetTouch: no touch " + std::to_string(index));
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

void Input::SetSource(std::unique_ptr<InputSource> source) {
    Sys().SetSource(std::move(source));
}
ScriptedInputSource& Input::Scripted() {
    return Sys().Scripted();
}

CursorLockMode Cursor::lockState() {
    return Sys().lockState;
}
void Cursor::SetLockState(CursorLockMode mode) {
    Sys().lockState = mode;
}
bool Cursor::visible() {
    return Sys().cursorVisible;
}
void Cursor::SetVisible(bool visible) {
    Sys().cursorVisible = visible;
}

}  // namespace engine
