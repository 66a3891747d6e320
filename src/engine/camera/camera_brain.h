#pragma once
#include "engine/core/component.h"

namespace engine {

class VirtualCamera;

// On the object of a real Camera: after the frame's updates it places the live virtual camera and
// gives the real camera that pose and lens.
class CameraBrain : public Component {
  public:
    // The enabled virtual camera with the highest priority, the later enabled on a tie.
    static VirtualCamera* LiveCamera();

    void LateUpdate() override;
};

}  // namespace engine
