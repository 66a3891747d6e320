#pragma once
#include <glm/glm.hpp>

#include "engine/engine.h"

// Holds the camera at a fixed offset from its target once the race has started; never turns it.
class FollowCam : public engine::Component {
  public:
    engine::Handle<engine::Transform> Target;
    glm::vec3 Offset{0.0f};
    // Set by the scene.
    bool GameStart = false;

    void LateUpdate() override;
};
