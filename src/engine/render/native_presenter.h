#pragma once
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
class GameObject;
}

namespace engine::render {

// Windowed runs draw the native stand-ins as UI: the oldest open alert dialog or share sheet gets a
// modal panel on top of every canvas, whose buttons answer it through the native services, as a
// person's touch would. The panel lives across scene changes until its dialog is answered.
class NativePresenter : public WorldSystem {
  public:
    void OnFrameEnd() override;

  private:
    void Show(int id, bool share);
    void Close();
    int shownId_ = -1;
    bool shownShare_ = false;
    Handle<GameObject> panel_;
};

}  // namespace engine::render
