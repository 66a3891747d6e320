#pragma once
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
class GameObject;
}

namespace engine::render {

// Windowed runs draw the oldest form of ModalForms (an outside service's form that waits for a
// person, such as the consent form) as a modal panel on top of every canvas; its buttons answer
// the form as a touch would. The panel lives across scene changes until the form is closed.
class ModalFormPresenter : public WorldSystem {
  public:
    void OnFrameEnd() override;

  private:
    void Show();
    void Close();
    int shownId_ = 0;
    Handle<GameObject> panel_;
};

}  // namespace engine::render
