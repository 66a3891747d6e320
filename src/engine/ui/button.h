#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Raises onClick when a pointer goes down and up on it while it is interactable.
class Button : public Selectable {
  public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
