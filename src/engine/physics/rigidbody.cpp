/*
 * Keeps a body's settings in the component and passes them to a Bullet body through the
 * PhysicsWorld it is registered with. Setters store a value and then call Refresh, while
 * velocities and forces go straight to the native body. Poses are read from the simulation while
 * the body is in it and from the Transform otherwise. A kinematic move is only noted as a target,
 * whereas the other pose changes take effect at once.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

// Covers a component freed while still registered, so the world keeps no pointer to it.
Rigidbody::~Rigidbody() {
    if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (state_->world) state_->world->RemoveBody(*this);
}

// Without a world only the stored field changes.
void Rigidbody::Refresh() {
    if (state_->world) state_->world->RefreshBody(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    Refresh();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // A body that turns dynamic starts at rest instead of keeping the velocity Bullet worked out
    // from its kinematic motion.
    if (state_->body && !kinematic) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    Refresh();
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    Refresh();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints;
    Refresh();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    Refresh();
}

glm::vec3 Rigidbody::velocity() const {
    return state_->body ? ToGlm(state_->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Without a native body the value is dropped, not kept for later.
    if (!state_->body || isKinematic_) return;
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new velocity would have no effect until something
    // woke it.
    state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_->body ? ToGlm(state_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!state_->body || isKinematic_) return;
    state_->body->setAngularVelocity(ToBt(w));
    state_->body->activate(true);
}

glm::vec3 Rigidbody::position() const {
    if (state_->inWorld) {
        // A pending target counts as the current pose, which lets a move and a turn requested
        // before the same step build on each other.
        if (isKinematic_ && state_->pendingMove) return ToGlm(state_->moveTarget.getOrigin());
        return ToGlm(state_->body->getWorldTransform().getOrigin());
    }
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (state_->inWorld) {
        if (isKinematic_ && state_->pendingMove) return ToGlm(state_->moveTarget.getRotation());
        return ToGlm(state_->body->getWorldTransform().getRotation());
    }
    return transform().rotation();
}

namespace {
// Places the body and its object at once and remembers the pose as the object's own.
void Teleport(Rigidbody& rb, BodyState& s, const glm::vec3& p, const glm::quat& r) {
    Transform& t = rb.transform();
    t.SetPosition(p);
    t.SetRotation(r);
    // Takes what the Transform now reports rather than p and r, so any rounding on the way through
    // it is included.
    s.lastPos = t.position();
    s.lastRot = t.rotation();
    // A teleport cancels an earlier MovePosition or MoveRotation that has not been carried out.
    s.pendingMove = false;
    if (!s.inWorld) return;
    const btTransform pose = ToBt(p, r);
    s.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose. Left behind, a jump of 5 units in a 0.02 s step would read as 250 units per second.
    s.body->setInterpolationWorldTransform(pose);
    s.body->activate(true);
    s.prev = pose;
}
}  // namespace

void Rigidbody::SetPosition(const glm::vec3& p) {
    // rotation() may return a pending target, so a turn still waiting is applied now along with
    // the new position.
    Teleport(*this, *state_, p, rotation());
}

void Rigidbody::SetRotation(const glm::quat& r) {
    Teleport(*this, *state_, position(), glm::normalize(r));
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (isKinematic_ && state_->inWorld) {
        // Read before moveTarget is overwritten, so a MoveRotation made earlier in the same step
        // is kept.
        const glm::quat r = rotation();
        state_->moveTarget = ToBt(p, r);
        state_->pendingMove = true;
        return;
    }
    SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& r) {
    if (isKinematic_ && state_->inWorld) {
        const glm::vec3 p = position();
        state_->moveTarget = ToBt(p, glm::normalize(r));
        state_->pendingMove = true;
        return;
    }
    SetRotation(r);
}

// With mass 2, a 0.02 s step and a value of 10, the speed gained is 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!state_->inWorld || isKinematic_) return;
    btRigidBody& b = *state_->body;
    // Scaled here because VelocityChange writes the velocity directly, where Bullet would not
    // apply the factor that holds locked axes.
    const btVector3 f = ToBt(force) * b.getLinearFactor();
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!state_->inWorld || isKinematic_) return;
    btRigidBody& b = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the world inertia cancels the division Bullet does later, so the turn
            // rate does not depend on mass or shape.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Only this case applies the angular factor by hand; Bullet's torque calls do it
            // themselves.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body, or one outside the simulation, never counts as sleeping.
    return state_->inWorld && !isKinematic_ && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state_->inWorld) state_->body->activate(true);
}

}  // namespace engine
