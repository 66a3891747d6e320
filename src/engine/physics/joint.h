#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointState;

// Links the Rigidbody on its object to connectedBody (or to a fixed point in the world when that is
// null) at anchor, a point in the object's local space. The link exists while the joint is enabled
// and both bodies are in the physics world; it is made again when either comes back.
class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // Main axis in the object's local space (the hinge axis, the twist axis).
    const glm::vec3& axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // True while the link is part of the simulation.
    bool IsLinked() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Builds the native link between the two bodies' frames; see joint.cpp.
    enum class Kind { Fixed, Hinge, Character };
    explicit Joint(Kind kind);
    void Relink();

  private:
    friend class PhysicsWorld;
    friend class HingeJoint;
    friend class CharacterJoint;
    Kind kind_;
    Handle<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    std::unique_ptr<JointState> state_;
};

class FixedJoint : public Joint {
  public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

// Turns about the axis only, optionally between two angles in degrees.
class HingeJoint : public Joint {
  public:
    HingeJoint() : Joint(Kind::Hinge) {}
    bool useLimits() const { return useLimits_; }
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    void SetLimits(float minDegrees, float maxDegrees);
    void ClearLimits();

  private:
    friend class PhysicsWorld;
    bool useLimits_ = false;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
};

// A ball joint with a swing cone and a twist range about the axis, in degrees: a ragdoll limb.
class CharacterJoint : public Joint {
  public:
    CharacterJoint() : Joint(Kind::Character) {}
    float swingLimit1() const { return swing1_; }
    float swingLimit2() const { return swing2_; }
    float twistLimit() const { return twist_; }
    void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

  private:
    friend class PhysicsWorld;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    float twist_ = 20.0f;
};

}  // namespace engine
