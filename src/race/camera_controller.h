#pragma once
#include "engine/engine.h"

// Eases the camera toward a target point's position and rotation after all frame updates.
class CameraController : public engine::Component {
  public:
    // The last one created; a handle, so it reads null once that one is destroyed.
    static inline engine::Handle<CameraController> instance;

    engine::Handle<engine::Transform> targetPoint;
    float moveSpeed = 8.0f;
    float rotateSpeed = 3.0f;

    void Awake() override;
    void LateUpdate() override;
};
