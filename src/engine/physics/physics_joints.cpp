// PhysicsWorld's joints: the native constraint of each registered joint, linked while both
// bodies are in the simulation (or its one body, for a joint to the world).
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {
// A joint frame is built from its axis and a helper that must not be parallel to it: world up,
// unless the axis is within about 25 degrees of it (|y| >= 0.9), then world x.
constexpr float kNearlyVertical = 0.9f;
}  // namespace

void PhysicsWorld::Impl::Joints::Link(Joint& j) {
    JointState& js = *j.state_;
    if (js.constraint) return;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* bBody = j.connectedBody_.Get();
    if (!a || !a->state_ || !a->state_->inWorld) return;
    if (j.connectedBody_.IsDestroyed()) return;  // its partner is gone: no link to the world
    if (bBody && (!bBody->state_ || !bBody->state_->inWorld || bBody == a)) return;

    btRigidBody& ra = *a->state_->body;
    // Frame at the anchor with x along the axis.
    const Transform& t = j.transform();
    const glm::vec3 anchorWorld = t.TransformPoint(j.anchor_);
    glm::vec3 axis = t.TransformDirection(
        glm::length(j.axis_) > kMinDirectionLength ? glm::normalize(j.axis_) : glm::vec3(1, 0, 0));
    glm::vec3 helper = std::abs(axis.y) < kNearlyVertical ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 yAxis = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 zAxis = glm::cross(axis, yAxis);
    const btMatrix3x3 basis(axis.x, yAxis.x, zAxis.x, axis.y, yAxis.y, zAxis.y, axis.z, yAxis.z,
                            zAxis.z);
    const btTransform frameWorld(basis, ToBt(anchorWorld));
    const btTransform frameA = ra.getWorldTransform().inverse() * frameWorld;
    btRigidBody* rbB = bBody ? bBody->state_->body.get() : nullptr;
    const btTransform frameB = rbB ? rbB->getWorldTransform().inverse() * frameWorld : frameWorld;

    std::unique_ptr<btTypedConstraint> c;
    switch (j.kind_) {
        case Joint::Kind::Fixed:
            if (rbB)
                c = std::make_unique<btFixedConstraint>(ra, *rbB, frameA, frameB);
            else
                c = std::make_unique<btFixedConstraint>(ra, btTypedConstraint::getFixedBody(),
                                                        frameA, frameB);
            break;
        case Joint::Kind::Hinge: {
            // The hinge turns about the frame's z axis: rotate x (our axis) onto z.
            const btTransform toZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
            std::unique_ptr<btHingeConstraint> h;
            if (rbB)
                h = std::make_unique<btHingeConstraint>(ra, *rbB, frameA * toZ, frameB * toZ);
            else
                h = std::make_unique<btHingeConstraint>(ra, frameA * toZ);
            auto& hj = static_cast<HingeJoint&>(j);
            if (hj.useLimits_) h->setLimit(glm::radians(hj.minAngle_), glm::radians(hj.maxAngle_));
            c = std::move(h);
            break;
        }
        case Joint::Kind::Character: {
            std::unique_ptr<btConeTwistConstraint> ct;
            if (rbB)
                ct = std::make_unique<btConeTwistConstraint>(ra, *rbB, frameA, frameB);
            else
                ct = std::make_unique<btConeTwistConstraint>(ra, frameA);
            auto& cj = static_cast<CharacterJoint&>(j);
            ct->setLimit(glm::radians(cj.swing1_), glm::radians(cj.swing2_),
                         glm::radians(cj.twist_));
            c = std::move(ct);
            break;
        }
    }
    native.world.addConstraint(c.get(), !j.enableCollision_);
    js.constraint = std::move(c);
    ra.activate(true);
    if (rbB) rbB->activate(true);
}

void PhysicsWorld::Impl::Joints::Unlink(Joint& j) {
    JointState& js = *j.state_;
    if (!js.constraint) return;
    native.world.removeConstraint(js.constraint.get());
    js.constraint.reset();
}

void PhysicsWorld::Impl::Joints::UnlinkAll(Rigidbody& rb) {
    btRigidBody* body = rb.state_->body.get();
    for (Joint* j : list) {
        btTypedConstraint* c = j->state_->constraint.get();
        if (c && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) Unlink(*j);
    }
}

void PhysicsWorld::Impl::Joints::LinkAll(Rigidbody& rb) {
    for (Joint* j : list) {
        if (j->state_->constraint) continue;
        if (j->GetComponent<Rigidbody>() == &rb || j->connectedBody_.Get() == &rb) Link(*j);
    }
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.state_->world) return;
    j.state_->world = this;
    impl_->joints.list.push_back(&j);
    impl_->joints.Link(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.state_->world != this) return;
    impl_->joints.Unlink(j);
    std::erase(impl_->joints.list, &j);
    j.state_->world = nullptr;
}

void PhysicsWorld::RelinkJoint(Joint& j) {
    if (j.state_->world != this) return;
    impl_->joints.Unlink(j);
    impl_->joints.Link(j);
}

}  // namespace engine
