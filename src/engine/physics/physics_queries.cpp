// PhysicsWorld's ray and sphere casts, and the collectors the trigger sweeps and overlap tests use.
#include "engine/physics/physics_queries.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

// Both the sweeps and the nearest-hit casts go through here, so a null result is their common way
// of saying that a hit does not count.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return nullptr;
        // Callers pass -1 when Bullet gave no shape info. With three children, -1 and 3 both fall
        // back to child 0, while 2 is used as it is.
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
        shape = compound->getChildShape(childIndex);
    }
    auto* c = shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
    // A collider that is being destroyed, or has left the world, can still have a native shape; it
    // is treated as no hit.
    if (!c || c->IsDestroying() || !c->InWorld()) return nullptr;
    return c;
}

// With skip left null no object is ruled out here, and the base class still applies its group and
// mask filter.
bool SweepAll::needsCollision(btBroadphaseProxy* proxy) const {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
    return ConvexResultCallback::needsCollision(proxy);
}

// Needs out to be set before the sweep. Nothing removes duplicates, so a collider reported twice
// is listed twice.
btScalar SweepAll::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (Collider* c = ResolveCollider(r.m_hitCollisionObject, child))
        if (c->isTrigger() == wantTriggers) out->push_back(c);
    // Handing back the unchanged fraction keeps the sweep at full length. Returning the hit's own
    // fraction would let Bullet drop the objects behind it.
    return m_closestHitFraction;
}

bool OverlapAll::needsCollision(btBroadphaseProxy* proxy) const {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
    return ContactResultCallback::needsCollision(proxy);
}

// Bullet may report a pair that is only close, with a positive distance. Exact touching, at
// distance 0, counts as an overlap.
btScalar OverlapAll::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper* w1, int, int) {
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either of the two objects, so the other one is found by
    // comparison.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    // For a compound, the wrapper holds the child shape under test, so its user pointer gives the
    // collider without a child index.
    const btCollisionShape* shape = other->getCollisionShape();
    auto* c = shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
    if (c && !c->IsDestroying() && c->InWorld() && c->isTrigger() == wantTriggers)
        out->push_back(c);
    return 0;
}

namespace {

// Longest query ray; an "infinite" ray is cut here to keep precision.
constexpr float kMaxQueryDistance = 100000.0f;

// The two result types name their object field differently; this pair of overloads lets one
// Nearest template serve rays and sweeps.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& r) {
    return r.m_collisionObject;
}
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& r) {
    return r.m_hitCollisionObject;
}

// The nearest hit on one of our colliders; a cast that starts inside a shape does not hit it.
template <class Callback, class Result>
struct Nearest : Callback {
    using Callback::Callback;
    Collider* collider = nullptr;

    // A refused hit returns the current closest fraction and records nothing, so the cast goes on
    // to whatever lies behind it.
    btScalar addSingleResult(Result& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return this->m_closestHitFraction;  // started inside
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(HitObject(r), child);
        if (!c) return this->m_closestHitFraction;
        // Set together with the base class's fraction, point and normal, so that all four describe
        // the same hit. A later hit replaces them only when it is nearer.
        collider = c;
        return Callback::addSingleResult(r, normalInWorld);
    }
};
using RayNearest =
    Nearest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepNearest =
    Nearest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// A null hit is allowed, for callers that need only the yes or no. For a sphere, distance is how
// far its centre travels: radius 1 cast straight at a wall 10 away gives 9, while point lies on
// the wall.
void FillHit(RaycastHit* hit, const btVector3& point, const btVector3& normal, float distance,
             Collider* c) {
    if (!hit) return;
    hit->point = ToGlm(point);
    hit->normal = glm::normalize(ToGlm(normal));
    hit->distance = distance;
    hit->collider = c;
}

// The comparisons are negated so that NaN fails them too. maxDistance is cut in place, and the
// caller must use the cut value both for the end point and for turning a fraction into a distance.
bool CheckQuery(const char* what, const glm::vec3& direction, float& maxDistance) {
    if (!(glm::length(direction) > kMinDirectionLength) || !(maxDistance > 0)) {
        Log::Warning(std::string("Physics.") + what + ": zero-length query hits nothing");
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

// The nearer of a cast's solid and trigger hits into `hit`; false when neither hit.
template <class Nearest>
bool ReportNearest(Nearest& solid, Nearest& trigger, float maxDistance, RaycastHit* hit) {
    Nearest* best = nullptr;
    if (solid.hasHit()) best = &solid;
    // The fractions can be compared because both casts run between the same two points. On a tie
    // the solid hit wins.
    if (trigger.hasHit() && (!best || trigger.m_closestHitFraction < best->m_closestHitFraction))
        best = &trigger;
    if (!best) return false;
    // A fraction of 0.25 on a cast of 40 is reported as a distance of 10.
    FillHit(hit, best->m_hitPointWorld, best->m_hitNormalWorld,
            best->m_closestHitFraction * maxDistance, best->collider);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           bool hitTriggers, RaycastHit* hit) {
    // Runs before the direction is normalized, which would divide by zero for a zero vector.
    if (!CheckQuery("Raycast", direction, maxDistance)) return false;
    Impl::Native& n = impl_->native;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayNearest solid(from, to);
    n.world.rayTest(from, to, solid);
    RayNearest trigger(from, to);
    // Triggers live in their own collision world, so they take a second cast. When it is left out,
    // the callback has no hit and the solid one decides alone.
    if (hitTriggers) n.triggers.rayTest(from, to, trigger);
    return ReportNearest(solid, trigger, maxDistance, hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, bool hitTriggers, RaycastHit* hit) {
    if (!CheckQuery("SphereCast", direction, maxDistance)) return false;
    if (!(radius > 0)) {
        Log::Warning("Physics.SphereCast: radius must be positive; casting a ray");
        // maxDistance has already been cut here, and the second check in Raycast leaves it as it
        // is.
        return Raycast(origin, direction, maxDistance, hitTriggers, hit);
    }
    Impl::Native& n = impl_->native;
    const glm::vec3 end = origin + glm::normalize(direction) * maxDistance;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    // The shape can live on the stack, since Bullet uses it only during the two sweeps.
    btSphereShape sphere(radius);
    SweepNearest solid(from.getOrigin(), to.getOrigin());
    n.world.convexSweepTest(&sphere, from, to, solid);
    SweepNearest trigger(from.getOrigin(), to.getOrigin());
    if (hitTriggers) n.triggers.convexSweepTest(&sphere, from, to, trigger);
    return ReportNearest(solid, trigger, maxDistance, hit);
}

}  // namespace engine
