#pragma once
#include <glm/glm.hpp>

namespace engine {

class GameObject;

// One pointer (the mouse or a touch) as handlers see it. Positions are screen pixels, origin at the
// lower left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    GameObject* hit = nullptr;           // topmost raycast target under the pointer, or null
    GameObject* pointerPress = nullptr;  // object of the handler that took the press
    bool dragging = false;
};

// Mixed into a component that takes pointer events. The event system finds the handler by walking
// up from the topmost raycast target to the first object with an active and enabled handler; the
// events reach it only while AcceptsPointer() holds and the canvas groups above allow interaction.
// Otherwise the press is swallowed: nothing below receives it.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(PointerEventData& /*e*/) {}
    virtual void OnPointerUp(PointerEventData& /*e*/) {}
    // Up over the handler that took the press.
    virtual void OnPointerClick(PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& /*e*/) {}
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
    virtual bool AcceptsPointer() const { return true; }
    // False: a drag begins with the first move instead of after the system's drag threshold.
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace engine
