#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
class Rigidbody;
class GameObject;
}  // namespace engine

namespace engine::render {

// Bodies move only at fixed steps (50 a second) while frames come at the display's rate, so drawing
// them where the last step left them judders. This keeps each body's pose from before the last
// step; drawing blends from it to the current pose by the share of the next step already elapsed.
// Created before the physics world, so its fixed-step hook runs before the step.
class PoseHistory : public WorldSystem {
  public:
    void OnFixedStep(float dt) override;

    // Where the body's object is drawn: a transform to apply on top of its current world matrix.
    // Identity for objects without a body, or before a step was seen.
    glm::mat4 Correction(const GameObject& go) const;
    // The same for a point: how far the drawn object is from its object's current position.
    glm::vec3 Offset(const GameObject& go) const;

  private:
    struct Pose {
        Handle<Rigidbody> body;
        glm::vec3 position;
        glm::quat rotation;
    };
    bool Blend(const GameObject& go, glm::vec3& position, glm::quat& rotation,
               const Rigidbody*& body) const;
    std::unordered_map<const Rigidbody*, Pose> before_;
};

}  // namespace engine::render
