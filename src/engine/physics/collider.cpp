/*
 * Turns collider settings into native Bullet shapes and keeps the physics world in step with them.
 * Subclasses describe their fields in a ShapeDesc, which EnsureShape scales into a shape plus the
 * radii the body code uses for continuous collision. A change to a collider in the world runs as
 * RemoveCollider, new value, AddCollider; the last calls EnsureShape. PhysicsWorld shares state_
 * and sets its world, body and parkedIn.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {
    state_->owner = this;
}

Collider::~Collider() {
    // RemoveCollider parks a static collider's native object and sets parkedIn, so the release
    // must come second; otherwise the world would keep an object whose state is freed here.
    if (state_->world) state_->world->RemoveCollider(*this);
    if (state_->parkedIn) state_->parkedIn->ReleaseCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_->world) state_->world->RemoveCollider(*this);
}

bool Collider::InWorld() const {
    return state_->world != nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->body;
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    PhysicsWorld* w = state_->world;
    // Removal must still see the old flag: DetachCollider reads isTrigger() to choose between the
    // body's trigger and solid lists.
    if (w) w->RemoveCollider(*this);
    isTrigger_ = trigger;
    if (w) w->AddCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    PhysicsWorld* w = state_->world;
    if (w) w->RemoveCollider(*this);
    // The offset is part of the pose, not of the shape, so nothing is marked stale; adding the
    // collider again reads it.
    center_ = center;
    if (w) w->AddCollider(*this);
}

void Collider::Rebuild() {
    state_->shapeStale = true;
    // Off the world, the shape is made when the collider next enters it.
    if (PhysicsWorld* w = state_->world) {
        w->RemoveCollider(*this);
        w->AddCollider(*this);
    }
}

void Collider::EnsureShape() {
    const ShapeDesc d = Describe();
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    const ShapeKey key{static_cast<int>(d.type), d.halfExtents, d.radius, d.height, d.axis, scale};
    // The key includes the scale, so a rescaled object gets a new shape when AddCollider next
    // calls this, even if no setter ran.
    if (state_->shape && !state_->shapeStale && key == state_->shapeKey) return;
    state_->shapeKey = key;
    state_->shapeStale = false;
    // Makes AddStaticObject hand the new shape to a parked object even when its pose is unchanged.
    state_->shapeRenewed = true;
    std::unique_ptr<btConvexShape> shape;
    switch (d.type) {
        case ShapeDesc::Type::Box: {
            // Size (2, 1, 4) at scale (1, 2, 0.5) gives half extents (1, 1, 1); the floor keeps a
            // flat box from reaching zero thickness.
            const glm::vec3 h = glm::max(d.halfExtents * scale, glm::vec3(kMinShapeExtent));
            shape = std::make_unique<btBoxShape>(ToBt(h));
            // ApplyContinuous derives its motion threshold and swept sphere from this, hence the
            // smallest half extent.
            state_->innerRadius = std::min({h.x, h.y, h.z});
            break;
        }
        case ShapeDesc::Type::Sphere: {
            const float r =
                std::max(d.radius * std::max({scale.x, scale.y, scale.z}), kMinShapeExtent);
            shape = std::make_unique<btSphereShape>(r);
            state_->innerRadius = r;
            break;
        }
        case ShapeDesc::Type::Capsule: {
            // Radius scales with the larger of the two cross axes, height with the long axis.
            const int a = std::clamp(d.axis, 0, 2);
            const float along = scale[a];
            // With radius 0.5, height 2 and axis Y, Describe gives 1 between the cap centres;
            // scale (1, 3, 2) then makes r = 1 and h = 3, so 5 end to end.
            const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            const float r = std::max(d.radius * across, kMinShapeExtent);
            const float h = std::max(d.height * along, 0.0f);
            if (a == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (a == 1)
                shape = std::make_unique<btCapsuleShape>(r, h);
            else
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            state_->innerRadius = r;
            break;
        }
        case ShapeDesc::Type::Cylinder: {
            const float r = std::max(d.radius * std::max(scale.x, scale.z), kMinShapeExtent);
            // Bullet takes half extents, so the full height from Describe is halved here: height 2
            // at scale.y 3 gives 3.
            const float h = std::max(d.height * 0.5f * scale.y, kMinShapeExtent);
            shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            state_->innerRadius = std::min(r, h);
            break;
        }
    }
    shape->setUserPointer(this);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    // Half the box's diagonal, with room for rounding in the callers' bounds.
    constexpr float kBoundSlack = 1e-3f;
    state_->boundRadius = 0.5f * (hi - lo).length() + kBoundSlack;
    // This frees the previous shape, so a body must have let go of it first; RemoveCollider sees
    // to that by rebuilding the body without it.
    state_->shape = std::move(shape);
}

// ----------------------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    Rebuild();
}

Collider::ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Box;
    d.halfExtents = size_ * 0.5f;
    return d;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    Rebuild();
}

Collider::ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Sphere;
    d.radius = radius_;
    return d;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    Rebuild();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    Rebuild();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    Rebuild();
}

Collider::ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Capsule;
    d.radius = radius_;
    // A capsule shorter than its two caps is a sphere.
    d.height = std::max(height_ - 2.0f * radius_, 0.0f);
    // Relies on Direction's values being the vector indices 0, 1 and 2.
    d.axis = static_cast<int>(direction_);
    return d;
}

}  // namespace engine

namespace engine {

void CylinderCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    Rebuild();
}

void CylinderCollider::SetHeight(float height) {
    height_ = std::abs(height);
    Rebuild();
}

Collider::ShapeDesc CylinderCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeDesc::Type::Cylinder;
    d.radius = radius_;
    d.height = height_;
    return d;
}

}  // namespace engine
