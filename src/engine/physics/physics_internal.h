#pragma once
// Native state behind the physics components; included by the physics sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& r) {
    return btTransform(ToBt(r), ToBt(p));
}
inline bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Smallest mass and shape half size the simulation gets: zero would make a body static or a shape
// degenerate, which the solver and the collision tests do not expect of a dynamic thing.
constexpr float kMinMass = 1e-4f;
constexpr float kMinShapeExtent = 1e-4f;
// Directions shorter than this have none: a joint axis falls back to x, a query hits nothing.
constexpr float kMinDirectionLength = 1e-6f;

// The shape a collider was built with, to tell whether re-entering the world needs a new one.
struct ShapeKey {
    int type = -1;
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int axis = 0;
    glm::vec3 scale{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

// A static collider watches its Transform: the fixed step refreshes only the ones that moved.
struct ColliderState final : TransformWatch {
    Collider* owner = nullptr;
    PhysicsWorld* world = nullptr;  // set while registered
    std::unique_ptr<btConvexShape> shape;
    ShapeKey shapeKey;
    bool shapeStale = true;     // a size or shape field changed since the shape was made
    bool shapeRenewed = false;  // made since the own object last took it
    // Own object: static solid geometry, or any trigger (those live in the query-only world).
    std::unique_ptr<btCollisionObject> object;
    // Where the own object sits in a native world: kept there, filtered out, while the collider is
    // off, so that switching it back on allocates nothing.
    btCollisionWorld* home = nullptr;
    PhysicsWorld* parkedIn = nullptr;
    std::vector<ColliderState*>* movedList = nullptr;  // set while watching
    bool queued = false;                               // in movedList

    void OnTransformChanged() override {
        if (queued || !movedList) return;
        queued = true;
        movedList->push_back(this);
    }
    // Stand-in placed at the collider's pose for overlap tests of body colliders.
    btCollisionObject probe;
    Rigidbody* body = nullptr;
    btTransform local = btTransform::getIdentity();  // collider frame in the body frame
    float innerRadius = 0.5f;                        // smallest half size, for swept tests
    float boundRadius = 0.5f;  // reach from the shape's centre in any orientation
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> solids;                  // in compound child order
    std::vector<Collider*> triggers;                // follow the body
    btTransform prev = btTransform::getIdentity();  // pose at the start of the current step
    glm::vec3 lastPos{0.0f};                        // Transform pose last written or seen
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool inWorld = false;
    bool pendingMove = false;
    btTransform moveTarget = btTransform::getIdentity();
    bool warnedNoCollider = false;
    bool warnedCompoundCcd = false;
};

struct JointState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

}  // namespace engine
