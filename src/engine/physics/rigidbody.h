#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world space.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class CollisionDetectionMode { Discrete, Continuous };

// A simulated body. Its shape is made of the solid colliders on its object and on children that
// have no body of their own. The body and the object's Transform stay in step: the simulation
// writes the pose back after each fixed step, and a Transform moved by code moves the body.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(const glm::vec3& w);

    // Pose of the body; setting it teleports the body and its object.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& r);
    // A kinematic body travels to the target in the next step (touching what lies on the way);
    // a dynamic one is placed there.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& r);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Refresh();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = kConstraintsNone;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    std::unique_ptr<BodyState> state_;
};

}  // namespace engine
