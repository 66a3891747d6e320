#pragma once
// Native state behind the physics components; included by the physics sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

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

struct ColliderState {
    PhysicsWorld* world = nullptr;  // set while registered
    std::unique_ptr<btConvexShape> shape;
    // Own object: static solid geometry, or any trigger (those live in the query-only world).
    std::unique_ptr<btCollisionObject> object;
    // Stand-in placed at the collider's pose for overlap tests of body colliders.
    btCollisionObject probe;
    Rigidbody* body = nullptr;
    btTransform local = btTransform::getIdentity();  // collider frame in the body frame
    float innerRadius = 0.5f;                        // smallest half size, for swept tests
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
