/*
 * Holds a joint's settings and passes changes to the physics world, which owns the work of
 * linking. Enabling registers the joint with the current world, and disabling or destroying it
 * takes it out. The setters store first and then call Relink, so the world reads the new values.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Joint::Joint() : Joint(Kind::Fixed) {}
Joint::Joint(Kind kind) : kind_(kind), state_(std::make_unique<JointState>()) {}

Joint::~Joint() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnEnable() {
    PhysicsWorld::Current().AddJoint(*this);
}

void Joint::OnDisable() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

bool Joint::IsLinked() const {
    return state_->constraint != nullptr;
}

// Outside a world only the fields change.
void Joint::Relink() {
    if (state_->world) state_->world->RelinkJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Relink();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Relink();
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Relink();
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Relink();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // Limits apply from here on, even if both angles are equal; their order is not checked.
    useLimits_ = true;
    minAngle_ = minDegrees;
    maxAngle_ = maxDegrees;
    Relink();
}

void HingeJoint::ClearLimits() {
    // The angles keep their last values.
    useLimits_ = false;
    Relink();
}

void CharacterJoint::SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    twist_ = twistDegrees;
    Relink();
}

}  // namespace engine
