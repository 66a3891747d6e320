#pragma once
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// An on/off switch; a click flips it. `graphic` (the check mark) is enabled exactly while it is on.
class Toggle : public Selectable {
  public:
    UIEvent<bool> onValueChanged;
    Handle<Graphic> graphic;

    void Start() override;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

  private:
    void Apply(bool on, bool notify);
    bool isOn_ = false;
};

}  // namespace engine
