#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

// A stick on a UI rectangle (the object's RectTransform, with a graphic that catches pointers).
// The pointer that presses it steers it: the offset from the rectangle's centre over its half
// size, kept inside the unit circle. It springs back to the centre on release.
class OnScreenJoystick : public Component, public PointerHandler {
  public:
    std::string controlName;
    // Fraction of the half size at which the stick is fully over.
    float range = 1.0f;
    float deadZone = 0.0f;

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    glm::vec2 Direction() const { return value_; }
    bool IsHeld() const { return pointerId_ >= 0; }

    // A child rectangle drawn as the knob; it is moved to show the stick.
    void SetHandle(GameObject* handle) { handle_ = handle; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }

  private:
    void Steer(glm::vec2 screen);
    void Center();

    glm::vec2 value_{0.0f};
    int pointerId_ = -1;
    Handle<GameObject> handle_;
};

}  // namespace engine
