#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"

// Eases toward a target and turns to look the way it faces, in the callback the scene chooses.
// Without a target it takes the object tagged "Player"; with neither it does nothing.
class CameraFollow : public engine::Component {
  public:
    enum class UpdateIn { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    UpdateIn updateIn = UpdateIn::Update;
    engine::Handle<engine::Transform> Car;
    float CameraFollowSpeed = 10.0f;
    float CameraRotationSpeed = 5.0f;
    engine::Handle<engine::Transform> Self;
    glm::quat look{1.0f, 0.0f, 0.0f, 0.0f};
    // Added to the target's position in the LateUpdate mode only.
    glm::vec3 Offset{0.0f};

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    void Follow(float dt, bool withOffset);
};
