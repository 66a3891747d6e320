#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class RectTransform;

// Base of the widgets a pointer works: Button, Toggle, Slider, Dropdown, InputField. The widget's
// own enabled flag is apart from its object's active flag; either one off takes it out of play.
class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;

    void Awake() override;
    void OnDisable() override;

    // Interactable, active and enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    // Held down by at least one pointer: the front end draws the pressed look from it.
    bool isPressed() const { return pressCount_ > 0; }
    RectTransform& rectTransform();

    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    virtual void OnSelect() {}
    virtual void OnDeselect() {}

  private:
    int pressCount_ = 0;
};

}  // namespace engine
