#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Contacts closer than this count as touching.
constexpr btScalar kTouchDistance = 0.01f;
// Longest query ray; an "infinite" ray is cut here to keep precision.
constexpr float kMaxQueryDistance = 100000.0f;
constexpr float kEarthGravity = 9.81f;
// A little spin damping keeps a tumbling body from spinning for ever (the simulation has no air);
// motion is left undamped, so a racer's speed is what the game sets.
constexpr btScalar kLinearDamping = 0.0f;
constexpr btScalar kAngularDamping = 0.05f;
// A dynamic body without solid colliders still needs an inertia to turn: that of a small ball of
// its mass (2/5 m r^2 is 0.1 m at r = 0.5, the default collider size).
constexpr btScalar kBareBodyInertiaPerMass = 0.1f;
// Continuous collision starts once a step moves the body by more than half its smallest half size
// (a slower body still overlaps whatever it crosses, so the discrete test sees it) and sweeps a
// sphere slightly inside the shape, so that a contact it rests against does not stop it.
constexpr float kCcdThresholdPerRadius = 0.5f;
constexpr float kCcdSweepRadiusPerRadius = 0.9f;
// A single collider this close to the body's origin and frame is the body's shape itself, without
// a compound around it.
constexpr btScalar kSameOriginDistanceSq = 1e-12f;
constexpr btScalar kSameFrameAngle = 1e-6f;
// Directions shorter than this have none: a joint axis falls back to x, a query hits nothing.
constexpr float kMinDirectionLength = 1e-6f;
// A joint frame is built from its axis and a helper that must not be parallel to it: world up,
// unless the axis is within about 25 degrees of it (|y| >= 0.9), then world x.
constexpr float kNearlyVertical = 0.9f;

// Broadphase filters of the own objects: static solids meet all but other statics; triggers are
// queried by everything; a parked object (collider off) by nothing.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerMask = btBroadphaseProxy::AllFilter;

// The collider a native hit belongs to: every shape carries its collider, and a compound's child
// is found by its index.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return nullptr;
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) childIndex = 0;
        shape = compound->getChildShape(childIndex);
    }
    auto* c = shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
    if (!c || c->IsDestroying() || !c->InWorld()) return nullptr;
    return c;
}

glm::vec3 BodyVelocity(const Collider* c) {
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// Whether any object in play (not parked) that `counts` accepts has bounds meeting the box: a
// walk of the broadphase trees that lets a query far from everything skip the exact tests.
template <class Counts>
bool AnyInBox(const btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi,
              Counts&& counts) {
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    constexpr int kDepth = 64;
    const btDbvtNode* stack[kDepth];
    for (const btDbvt& tree : bp.m_sets) {
        int n = 0;
        if (tree.m_root) stack[n++] = tree.m_root;
        while (n > 0) {
            const btDbvtNode* node = stack[--n];
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                if (proxy->m_collisionFilterGroup != 0 && counts(*proxy)) return true;
            } else if (n + 2 > kDepth) {
                return true;  // deeper than any tree of a game's size: let the exact test decide
            } else {
                stack[n++] = node->childs[0];
                stack[n++] = node->childs[1];
            }
        }
    }
    return false;
}
bool AnyInBox(const btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi) {
    return AnyInBox(bp, lo, hi, [](const btBroadphaseProxy&) { return true; });
}

// How far a body's origin can travel in a step at most, from its speed and the forces on it (the
// solver adds nothing else to a body that touches nothing and has no joint).
btScalar MotionBound(const btRigidBody& body, btScalar dt) {
    const btScalar accel =
        body.getTotalForce().length() * body.getInvMass() + body.getGravity().length();
    return (body.getLinearVelocity().length() + accel * dt) * dt;
}

// Collects every object a shape sweep touches.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* skip = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool wantTriggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* c = ResolveCollider(r.m_hitCollisionObject, child))
            if (c->isTrigger() == wantTriggers) out->push_back(c);
        return m_closestHitFraction;
    }
};

// Collects every object a probe overlaps.
struct OverlapAll : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* skip = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool wantTriggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        const btCollisionShape* shape = other->getCollisionShape();
        auto* c = shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
        if (c && !c->IsDestroying() && c->InWorld() && c->isTrigger() == wantTriggers)
            out->push_back(c);
        return 0;
    }
};

struct RayNearest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    Collider* collider = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // started inside
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct SweepNearest : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    Collider* collider = nullptr;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // started inside
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Two colliders in a fixed order: (trigger, other) or (lower address, higher address).
struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written through
// when the world is made: about 4 MB and a tenth of a process's start. A race keeps a few dozen
// pairs at most; past the pools Bullet takes from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Triggers live apart: they never take part in the solver and are found by our own sweeps.
    btCollisionDispatcher triggerDispatcher{&config};
    btNullPairCache noPairs;
    btDbvtBroadphase triggerBroadphase{&noPairs};
    btCollisionWorld triggers{&triggerDispatcher, &triggerBroadphase, &config};

    std::vector<Collider*> colliders;  // every registered collider
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::vector<Pair> triggerPairs;  // (trigger, other)
    std::vector<Pair> contactPairs;  // (lower address, higher address)

    struct Pending {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Handle<Collider> a, b;
        glm::vec3 point{0.0f}, normal{0.0f};
        float separation = 0;
    };
    std::vector<Pending> events;
    std::vector<Pending> delivering;  // the batch being delivered; swapped with events
    std::vector<Collider*> scratch;
    std::vector<Pair> nextPairs;
    // Static colliders whose Transform changed since the last step; the others are not visited.
    std::vector<ColliderState*> movedStatics;
    // Static colliders switched off, their objects kept in the native world for their return.
    std::vector<Collider*> parked;
    PhysicsWorld* owner = nullptr;
    uint64_t destroysSeen = 0;  // the World's destroy count at the last purge
    // Bodies stepping without continuous collision this step, with the threshold to give back.
    std::vector<std::pair<btRigidBody*, btScalar>> suspendedCcd;

    // Room for a busy step up front, so a race's steps don't allocate as contacts come and go.
    Impl() {
        for (auto* v : {&triggerPairs, &contactPairs, &nextPairs}) v->reserve(64);
        events.reserve(64);
        delivering.reserve(64);
        scratch.reserve(64);
        suspendedCcd.reserve(64);
        ReserveQueryManifolds();
    }

    // An overlap test makes and frees contact manifolds through the trigger dispatcher, whose
    // list of them grows on first use: grown here once, for the few a test holds at a time.
    void ReserveQueryManifolds() {
        constexpr int kManifolds = 16;
        btSphereShape ball(1.0f);
        btCollisionObject a, b;
        a.setCollisionShape(&ball);
        b.setCollisionShape(&ball);
        btPersistentManifold* made[kManifolds];
        for (auto*& m : made) m = triggerDispatcher.getNewManifold(&a, &b);
        for (auto* m : made) triggerDispatcher.releaseManifold(m);
    }

    // Pose of the collider's shape in the world, from its object's Transform.
    static btTransform ColliderPose(const Collider& c) {
        const Transform& t = c.transform();
        const glm::vec3 offset = t.rotation() * (t.lossyScale() * c.center());
        return ToBt(t.position() + offset, t.rotation());
    }

    // Where a collider sits on its body, from the two objects' Transforms (the body itself may
    // not have caught up with a Transform moved since the last step).
    static btTransform LocalToBody(Rigidbody& rb, const Collider& c) {
        const Transform& t = rb.transform();
        return ToBt(t.position(), t.rotation()).inverse() * ColliderPose(c);
    }

    static Rigidbody* OwningBody(Collider& c) {
        for (Transform* t = &c.transform(); t; t = t->parent())
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
                return rb->state_ && rb->state_->inWorld ? rb : nullptr;
        return nullptr;
    }

    void DropPairs(const Collider* c) {
        auto has = [c](const Pair& p) { return p.a == c || p.b == c; };
        std::erase_if(triggerPairs, has);
        std::erase_if(contactPairs, has);
    }

    // Room for every static collider in the lists a step or a switch fills, grown only when
    // colliders are added beyond any count seen so far.
    void ReserveForStatics() {
        const size_t n = colliders.size() + parked.size();
        if (movedStatics.capacity() < n) movedStatics.reserve(2 * n);
        if (parked.capacity() < n) parked.reserve(2 * n);
    }

    void AddStaticObject(Collider& c) {
        ColliderState& s = *c.state_;
        s.body = nullptr;
        btCollisionWorld& home = c.isTrigger() ? triggers : world;
        if (s.object && s.home != &home) ReleaseObject(c);  // parked in the other world
        const btTransform pose = ColliderPose(c);
        if (s.object) {
            Unpark(c);
            btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
            proxy->m_collisionFilterGroup = c.isTrigger() ? kTriggerGroup : kStaticGroup;
            proxy->m_collisionFilterMask = c.isTrigger() ? kTriggerMask : kStaticMask;
            // Back where it was with the same shape, its broadphase entry still fits (refreshing
            // it could move it between the broadphase's trees, which allocates).
            if (s.shapeRenewed || !SameTransform(s.object->getWorldTransform(), pose)) {
                s.object->setCollisionShape(s.shape.get());
                s.object->setWorldTransform(pose);
                home.updateSingleAabb(s.object.get());
            }
        } else {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            s.object->setWorldTransform(pose);
            if (c.isTrigger()) {
                s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                triggers.addCollisionObject(s.object.get(), kTriggerGroup, kTriggerMask);
            } else {
                s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                // Asleep: the step skips its bounds; SyncStatics refreshes them when it moves.
                s.object->setActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
            }
            s.home = &home;
        }
        s.shapeRenewed = false;
        s.lastPos = c.transform().position();
        s.lastRot = c.transform().rotation();
        ReserveForStatics();
        s.movedList = &movedStatics;
        c.transform().AddWatch(s);
    }

    // Takes a static collider out of play. Its object stays in the native world with filters
    // that nothing passes, so that a checkpoint switched back on costs no allocation.
    void ParkStaticObject(Collider& c) {
        ColliderState& s = *c.state_;
        if (!s.object) return;
        StopWatching(s);
        btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        if (!c.isTrigger())
            world.getPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
        s.parkedIn = owner;
        parked.push_back(&c);
    }

    void StopWatching(ColliderState& s) {
        if (s.Watching()) s.owner->transform().RemoveWatch(s);
        s.movedList = nullptr;
        if (s.queued) {
            std::erase(movedStatics, &s);
            s.queued = false;
        }
    }

    void Unpark(Collider& c) {
        ColliderState& s = *c.state_;
        if (!s.parkedIn) return;
        s.parkedIn = nullptr;
        std::erase(parked, &c);
    }

    // Removes the collider's own object from the native world for good.
    void ReleaseObject(Collider& c) {
        ColliderState& s = *c.state_;
        Unpark(c);
        StopWatching(s);
        if (!s.object) return;
        if (s.home) s.home->removeCollisionObject(s.object.get());
        s.object.reset();
        s.home = nullptr;
    }

    // Moves the body's trigger objects to where the body is.
    void PlaceBodyTriggers(BodyState& b) {
        const btTransform& pose = b.body->getWorldTransform();
        for (Collider* c : b.triggers) {
            ColliderState& s = *c->state_;
            s.object->setWorldTransform(pose * s.local);
            triggers.updateSingleAabb(s.object.get());
        }
    }

    void UnlinkJoints(Rigidbody& rb);
    void LinkJoints(Rigidbody& rb);
    void LinkJoint(Joint& j);
    void UnlinkJoint(Joint& j);
    void RebuildBody(Rigidbody& rb);
    bool BuildBodyShape(BodyState& b);  // true when the body's shape is its one collider's
    void ApplyMass(Rigidbody& rb, btRigidBody& body);
    void ApplyFreedom(Rigidbody& rb, btRigidBody& body);
    void ApplyContinuous(Rigidbody& rb, btRigidBody& body, bool single);
    void AttachCollider(Rigidbody& rb, Collider& c);
    void DetachCollider(Collider& c);
    void Purge(PhysicsWorld& self);
    void PrepareBodies(float dt);
    void SuspendIdleCcd(float dt);
    void ResumeCcd();
    void WriteBack();
    void SyncStatics();
    void FindTriggerPairs();
    void FindContacts();
    void Deliver();
};

// ----------------------------------------------------------------------------------------------
// Bodies and their shapes

void PhysicsWorld::Impl::RebuildBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        UnlinkJoints(rb);
        world.removeRigidBody(&body);
    }
    for (Collider* c : b.solids) c->state_->local = LocalToBody(rb, *c);
    for (Collider* c : b.triggers) c->state_->local = LocalToBody(rb, *c);

    const bool single = BuildBodyShape(b);
    ApplyMass(rb, body);
    ApplyFreedom(rb, body);
    ApplyContinuous(rb, body, single);

    world.addRigidBody(&body);
    if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    PlaceBodyTriggers(b);
    LinkJoints(rb);
}

bool PhysicsWorld::Impl::BuildBodyShape(BodyState& b) {
    btRigidBody& body = *b.body;
    b.compound.reset();
    const bool single = b.solids.size() == 1 &&
                        b.solids[0]->state_->local.getOrigin().length2() < kSameOriginDistanceSq &&
                        b.solids[0]->state_->local.getRotation().getAngle() < kSameFrameAngle;
    if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        body.setCollisionShape(b.empty.get());
    } else if (single) {
        body.setCollisionShape(b.solids[0]->state_->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (Collider* c : b.solids)
            b.compound->addChildShape(c->state_->local, c->state_->shape.get());
        body.setCollisionShape(b.compound.get());
    }
    return single;
}

void PhysicsWorld::Impl::ApplyMass(Rigidbody& rb, btRigidBody& body) {
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const btScalar mass = std::max(rb.mass_, kMinMass);
        if (rb.state_->solids.empty())
            inertia = btVector3(1, 1, 1) * (kBareBodyInertiaPerMass * mass);
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();

    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity_) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
}

void PhysicsWorld::Impl::ApplyFreedom(Rigidbody& rb, btRigidBody& body) {
    const uint32_t k = rb.constraints_;
    body.setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                                   k & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                                    k & kFreezeRotationZ ? 0 : 1));
}

void PhysicsWorld::Impl::ApplyContinuous(Rigidbody& rb, btRigidBody& body, bool single) {
    BodyState& b = *rb.state_;
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
    if (rb.detection_ != CollisionDetectionMode::Continuous || b.solids.empty()) return;
    if (single) {
        const float r = b.solids[0]->state_->innerRadius;
        body.setCcdMotionThreshold(r * kCcdThresholdPerRadius);
        body.setCcdSweptSphereRadius(r * kCcdSweepRadiusPerRadius);
    } else if (!b.warnedCompoundCcd) {
        b.warnedCompoundCcd = true;
        Log::Warning("Rigidbody on '" + rb.gameObject().name() +
                     "': continuous collision needs a single collider at the body's centre; "
                     "using discrete collision");
    }
}

void PhysicsWorld::Impl::AttachCollider(Rigidbody& rb, Collider& c) {
    BodyState& b = *rb.state_;
    ColliderState& s = *c.state_;
    if (s.object) ReleaseObject(c);  // parked as static geometry before
    s.body = &rb;
    s.local = LocalToBody(rb, c);
    if (c.isTrigger()) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.object->setWorldTransform(ColliderPose(c));
        triggers.addCollisionObject(s.object.get(), kTriggerGroup, kTriggerMask);
        s.home = &triggers;
        b.triggers.push_back(&c);
    } else {
        b.solids.push_back(&c);
    }
}

void PhysicsWorld::Impl::DetachCollider(Collider& c) {
    ColliderState& s = *c.state_;
    Rigidbody* rb = s.body;
    if (!rb) {
        ParkStaticObject(c);
        return;
    }
    BodyState& b = *rb->state_;
    if (c.isTrigger()) {
        ReleaseObject(c);
        std::erase(b.triggers, &c);
    } else {
        std::erase(b.solids, &c);
    }
    s.body = nullptr;
}

// ----------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::Impl::LinkJoint(Joint& j) {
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
    world.addConstraint(c.get(), !j.enableCollision_);
    js.constraint = std::move(c);
    ra.activate(true);
    if (rbB) rbB->activate(true);
}

void PhysicsWorld::Impl::UnlinkJoint(Joint& j) {
    JointState& js = *j.state_;
    if (!js.constraint) return;
    world.removeConstraint(js.constraint.get());
    js.constraint.reset();
}

void PhysicsWorld::Impl::UnlinkJoints(Rigidbody& rb) {
    btRigidBody* body = rb.state_->body.get();
    for (Joint* j : joints) {
        btTypedConstraint* c = j->state_->constraint.get();
        if (c && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) UnlinkJoint(*j);
    }
}

void PhysicsWorld::Impl::LinkJoints(Rigidbody& rb) {
    for (Joint* j : joints) {
        if (j->state_->constraint) continue;
        if (j->GetComponent<Rigidbody>() == &rb || j->connectedBody_.Get() == &rb) LinkJoint(*j);
    }
}

// ----------------------------------------------------------------------------------------------
// Registration

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    impl_->world.setGravity(btVector3(0, -kEarthGravity, 0));
    // Static shapes get their bounds refreshed when they move (SyncStatics), not every step.
    impl_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive nothing here: the world tears objects down before its systems, but a
    // component freed later must not reach into a dead simulation.
    Impl& m = *impl_;
    for (Joint* j : std::vector<Joint*>(m.joints)) RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(m.colliders)) RemoveCollider(*c);
    for (Rigidbody* rb : std::vector<Rigidbody*>(m.bodies)) RemoveBody(*rb);
    for (Collider* c : std::vector<Collider*>(m.parked)) m.ReleaseObject(*c);
}

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderState& s = *c.state_;
    if (s.world) return;
    c.EnsureShape();  // at the object's current scale
    s.world = this;
    m.colliders.push_back(&c);
    if (Rigidbody* rb = Impl::OwningBody(c)) {
        m.AttachCollider(*rb, c);
        if (!c.isTrigger())
            m.RebuildBody(*rb);
        else
            m.PlaceBodyTriggers(*rb->state_);
    } else {
        m.AddStaticObject(c);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& m = *impl_;
    ColliderState& s = *c.state_;
    if (s.world != this) return;
    Rigidbody* rb = s.body;
    const bool solid = !c.isTrigger();
    m.DetachCollider(c);
    if (rb && solid) m.RebuildBody(*rb);
    s.world = nullptr;
    std::erase(m.colliders, &c);
    m.DropPairs(&c);
}

void PhysicsWorld::ReleaseCollider(Collider& c) {
    if (c.state_->parkedIn == this) impl_->ReleaseObject(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyState& b = *rb.state_;
    if (b.world) return;
    b.world = this;
    if (!b.body) {
        b.empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.empty.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&rb);
        b.body->setDamping(kLinearDamping, kAngularDamping);
    }
    const Transform& t = rb.transform();
    b.body->setWorldTransform(ToBt(t.position(), t.rotation()));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    b.prev = b.body->getWorldTransform();
    m.bodies.push_back(&rb);
    b.inWorld = true;  // so that the colliders below find this body

    // Colliders on this object and on children without a body of their own move with it.
    std::vector<Collider*> adopt;
    for (Collider* c : m.colliders)
        if (Impl::OwningBody(*c) == &rb && c->state_->body != &rb) adopt.push_back(c);
    b.inWorld = false;
    std::vector<Rigidbody*> formerOwners;
    for (Collider* c : adopt) {
        if (Rigidbody* old = c->state_->body)
            if (std::find(formerOwners.begin(), formerOwners.end(), old) == formerOwners.end())
                formerOwners.push_back(old);
        m.DetachCollider(*c);
        m.AttachCollider(rb, *c);
    }
    for (Rigidbody* old : formerOwners) m.RebuildBody(*old);
    m.RebuildBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyState& b = *rb.state_;
    if (b.world != this) return;
    if (b.inWorld) {
        m.UnlinkJoints(rb);
        m.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Its colliders become static geometry (or join a body further up).
    std::vector<Collider*> owned = b.solids;
    owned.insert(owned.end(), b.triggers.begin(), b.triggers.end());
    for (Collider* c : owned) m.DetachCollider(*c);
    b.world = nullptr;
    std::erase(m.bodies, &rb);
    for (Collider* c : owned) {
        if (Rigidbody* other = Impl::OwningBody(*c)) {
            m.AttachCollider(*other, *c);
            m.RebuildBody(*other);
        } else {
            m.AddStaticObject(*c);
        }
    }
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    if (rb.state_->world == this) impl_->RebuildBody(rb);
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.state_->world) return;
    j.state_->world = this;
    impl_->joints.push_back(&j);
    impl_->LinkJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.state_->world != this) return;
    impl_->UnlinkJoint(j);
    std::erase(impl_->joints, &j);
    j.state_->world = nullptr;
}

void PhysicsWorld::RelinkJoint(Joint& j) {
    if (j.state_->world != this) return;
    impl_->UnlinkJoint(j);
    impl_->LinkJoint(j);
}

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) {
        if (!rb->useGravity()) rb->state_->body->setGravity(btVector3(0, 0, 0));
        rb->state_->body->activate(true);
    }
}

PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts n;
    for (Rigidbody* rb : impl_->bodies) n.bodies += rb->state_->inWorld ? 1 : 0;
    for (Collider* c : impl_->colliders) {
        if (c->isTrigger())
            ++n.triggers;
        else if (!c->state_->body)
            ++n.statics;
    }
    for (Joint* j : impl_->joints) n.links += j->state_->constraint ? 1 : 0;
    return n;
}

// ----------------------------------------------------------------------------------------------
// The fixed step

void PhysicsWorld::Impl::Purge(PhysicsWorld& self) {
    // A destroyed object leaves the simulation at once, before its OnDisable at the frame's end.
    // The lists are walked only after a Destroy call, and copied only when something leaves:
    // removal edits them.
    const uint64_t destroys = World::Current().DestroysRequested();
    if (destroys == destroysSeen) return;
    destroysSeen = destroys;
    auto destroying = [](const auto* o) { return o->IsDestroying(); };
    if (std::any_of(joints.begin(), joints.end(), destroying))
        for (Joint* j : std::vector<Joint*>(joints))
            if (j->IsDestroying()) self.RemoveJoint(*j);
    if (std::any_of(colliders.begin(), colliders.end(), destroying))
        for (Collider* c : std::vector<Collider*>(colliders))
            if (c->IsDestroying()) self.RemoveCollider(*c);
    if (std::any_of(bodies.begin(), bodies.end(), destroying))
        for (Rigidbody* rb : std::vector<Rigidbody*>(bodies))
            if (rb->IsDestroying()) self.RemoveBody(*rb);
}

void PhysicsWorld::Impl::SyncStatics() {
    // Only the statics whose Transform was written since the last step; a write that put it back
    // where it was costs the comparison alone.
    for (ColliderState* s : movedStatics) {
        s->queued = false;
        Collider& c = *s->owner;
        const Transform& t = c.transform();
        const glm::vec3 p = t.position();
        const glm::quat r = t.rotation();
        if (p == s->lastPos && r == s->lastRot) continue;
        s->lastPos = p;
        s->lastRot = r;
        s->object->setWorldTransform(ColliderPose(c));
        s->home->updateSingleAabb(s->object.get());
    }
    movedStatics.clear();
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        btRigidBody& body = *b.body;
        const Transform& t = rb->transform();
        const glm::vec3 p = t.position();
        const glm::quat r = t.rotation();
        const bool moved = p != b.lastPos || r != b.lastRot;
        const btTransform current = body.getWorldTransform();
        if (rb->isKinematic_) {
            // Kinematic bodies travel from where they were to where they are asked to be, so the
            // solver sees their speed and the trigger sweep sees the path.
            btTransform target = current;
            if (b.pendingMove)
                target = b.moveTarget;
            else if (moved)
                target = ToBt(p, r);
            b.pendingMove = false;
            body.setInterpolationWorldTransform(current);
            body.setWorldTransform(target);
            if (dt <= 0) body.setInterpolationWorldTransform(target);
            b.prev = current;
        } else {
            if (moved) {
                const btTransform to = ToBt(p, r);
                body.setWorldTransform(to);
                body.setInterpolationWorldTransform(to);
                body.activate(true);
            }
            b.prev = body.getWorldTransform();
        }
        // A kinematic body without colliders is a ragdoll limb at rest, say; a dynamic one is
        // most likely a mistake.
        if (!rb->isKinematic_ && b.solids.empty() && b.triggers.empty() && !b.warnedNoCollider) {
            b.warnedNoCollider = true;
            Log::Warning("Rigidbody on '" + rb->gameObject().name() +
                         "' has no collider: it moves but touches nothing");
        }
    }
}

// Continuous collision costs two sweeps per fast body and step. A body with nothing within its
// reach this step (no static geometry, no other body's reach, no joint) would find nothing in
// them, so it takes this step without: the result is the same.
void PhysicsWorld::Impl::SuspendIdleCcd(float dt) {
    // Bullet's contact threshold and the tree's margins stay well inside this.
    constexpr btScalar kReachSlack = 0.1f;
    suspendedCcd.clear();
    bool anyCcd = false;
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        if (!b.inWorld) continue;
        // A kinematic body's path is its own; near one, nobody skips anything.
        if (rb->isKinematic_) return;
        anyCcd = anyCcd || b.body->getCcdMotionThreshold() > 0;
    }
    if (!anyCcd) return;
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        btRigidBody& body = *b.body;
        if (!b.inWorld || body.getCcdMotionThreshold() <= 0 || !body.isActive()) continue;
        if (body.getNumConstraintRefs() > 0 || b.solids.size() != 1) continue;
        const btVector3& at = body.getWorldTransform().getOrigin();
        const btScalar r =
            std::max(b.solids[0]->state_->boundRadius, body.getCcdSweptSphereRadius());
        const btScalar reach = MotionBound(body, dt) + r + kReachSlack;
        const btVector3 pad(reach, reach, reach);
        const btVector3 lo = at - pad, hi = at + pad;
        auto isStatic = [](const btBroadphaseProxy& p) {
            return static_cast<const btCollisionObject*>(p.m_clientObject)->isStaticObject();
        };
        if (AnyInBox(broadphase, lo, hi, isStatic)) continue;
        bool near = false;
        for (Rigidbody* other : bodies) {
            BodyState& o = *other->state_;
            if (other == rb || !o.inWorld) continue;
            btVector3 olo, ohi;
            o.body->getCollisionShape()->getAabb(o.body->getWorldTransform(), olo, ohi);
            const btScalar m = MotionBound(*o.body, dt) + kReachSlack;
            const btVector3 opad(m, m, m);
            if (TestAabbAgainstAabb2(lo, hi, olo - opad, ohi + opad)) {
                near = true;
                break;
            }
        }
        if (near) continue;
        suspendedCcd.push_back({&body, body.getCcdMotionThreshold()});
        body.setCcdMotionThreshold(0);
    }
}

void PhysicsWorld::Impl::ResumeCcd() {
    for (const auto& [body, threshold] : suspendedCcd) body->setCcdMotionThreshold(threshold);
    suspendedCcd.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        const btTransform& pose = b.body->getWorldTransform();
        if (!SameTransform(pose, b.prev) || rb->isKinematic_) {
            Transform& t = rb->transform();
            t.SetPosition(ToGlm(pose.getOrigin()));
            t.SetRotation(ToGlm(pose.getRotation()));
            b.lastPos = t.position();
            b.lastRot = t.rotation();
        }
        if (!b.triggers.empty()) PlaceBodyTriggers(b);
    }
}

void PhysicsWorld::Impl::FindTriggerPairs() {
    nextPairs.clear();
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        const btTransform& t1 = b.body->getWorldTransform();
        const bool moved = !SameTransform(b.prev, t1);
        auto probe = [&](Collider* c, btCollisionWorld& target, bool wantTriggers) {
            ColliderState& s = *c->state_;
            scratch.clear();
            const btTransform w1 = t1 * s.local;
            // A moving shape that touched nothing last step only needs the sweep: it finds what
            // the shape touches anywhere on its way, the end included. Inside a trigger, or at
            // rest, the overlap test keeps the state.
            bool touching = false;
            for (const Pair& p : triggerPairs)
                if (p.a == c || p.b == c) touching = true;
            if (!touching) {
                // Nothing near the shape's whole path: no sweep, no overlap test.
                const btVector3 from = (b.prev * s.local).getOrigin();
                const btVector3 pad(s.boundRadius, s.boundRadius, s.boundRadius);
                btVector3 lo = from, hi = from;
                lo.setMin(w1.getOrigin());
                hi.setMax(w1.getOrigin());
                const auto& bp = &target == &triggers ? triggerBroadphase : broadphase;
                if (!AnyInBox(bp, lo - pad, hi + pad)) return;
            }
            if (moved) {
                SweepAll sweep;
                sweep.skip = b.body.get();
                sweep.out = &scratch;
                sweep.wantTriggers = wantTriggers;
                target.convexSweepTest(s.shape.get(), b.prev * s.local, w1, sweep);
            }
            if (touching || !moved) {
                s.probe.setCollisionShape(s.shape.get());
                s.probe.setWorldTransform(w1);
                OverlapAll overlap;
                overlap.probe = &s.probe;
                overlap.skip = b.body.get();
                overlap.out = &scratch;
                overlap.wantTriggers = wantTriggers;
                target.contactTest(&s.probe, overlap);
            }
            for (Collider* other : scratch) {
                if (other->state_->body == rb) continue;
                nextPairs.push_back(wantTriggers ? Pair{other, c} : Pair{c, other});
            }
        };
        for (Collider* c : b.solids) probe(c, triggers, true);
        for (Collider* c : b.triggers) probe(c, world, false);
    }
    std::sort(nextPairs.begin(), nextPairs.end());
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());

    for (const Pair& p : nextPairs)
        if (!std::binary_search(triggerPairs.begin(), triggerPairs.end(), p))
            events.push_back({Pending::Kind::TriggerEnter, p.a, p.b});
    for (const Pair& p : triggerPairs)
        if (!std::binary_search(nextPairs.begin(), nextPairs.end(), p))
            events.push_back({Pending::Kind::TriggerExit, p.a, p.b});
    triggerPairs.swap(nextPairs);
}

void PhysicsWorld::Impl::FindContacts() {
    nextPairs.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* a = ResolveCollider(m->getBody0(), pt.m_index0);
            Collider* b = ResolveCollider(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) break;
            Pair p = a < b ? Pair{a, b} : Pair{b, a};
            if (!std::binary_search(contactPairs.begin(), contactPairs.end(), p) &&
                std::find(nextPairs.begin(), nextPairs.end(), p) == nextPairs.end()) {
                // Normal from b toward a as seen by a.
                glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
                if (p.a != a) normal = -normal;
                events.push_back({Pending::Kind::CollisionEnter, p.a, p.b,
                                  ToGlm(pt.getPositionWorldOnB()), normal, pt.getDistance()});
            }
            nextPairs.push_back(p);
            break;
        }
    }
    std::sort(nextPairs.begin(), nextPairs.end());
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());
    contactPairs.swap(nextPairs);
}

namespace {
// Calls fn on every active component of the collider's object and, when the body sits elsewhere,
// of the body's object. The one exception guard of trigger and collision callbacks.
template <class Fn>
void SendTo(Collider& self, const char* what, Fn&& fn) {
    auto send = [&](GameObject& go) {
        const auto& comps = go.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
            Guard(c, what, [&fn, c] { fn(*c); });
        }
    };
    GameObject& own = self.gameObject();
    send(own);
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && &rb->gameObject() != &own && !rb->IsDestroying()) send(rb->gameObject());
}

// Each side is checked before each call: a callback may end either collider.
bool Alive(const Handle<Collider>& h) {
    return h && h->InWorld();
}

// Sends an event to side a, then to side b, each call made only while the other side is alive.
template <class ForA, class ForB>
void SendBoth(const Handle<Collider>& a, const Handle<Collider>& b, const char* what, ForA&& forA,
              ForB&& forB) {
    SendTo(*a, what, [&](Component& c) {
        if (Alive(b)) forA(c);
    });
    if (!Alive(a) || !Alive(b)) return;
    SendTo(*b, what, [&](Component& c) {
        if (Alive(a)) forB(c);
    });
}

// What one side of a contact hears: the other side, and the contact with its normal facing it.
Collision MakeCollision(Collider& self, Collider& other, const glm::vec3& point,
                        const glm::vec3& normal, float separation) {
    Collision col;
    col.gameObject = &other.gameObject();
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.relativeVelocity = BodyVelocity(&self) - BodyVelocity(&other);
    col.contacts.push_back({point, normal, separation});
    return col;
}
}  // namespace

void PhysicsWorld::Impl::Deliver() {
    if (events.empty()) return;
    // A callback may queue more events: they go to the other buffer, for the next delivery.
    std::vector<Pending>& list = delivering;
    list.clear();
    list.swap(events);
    for (const Pending& e : list) {
        if (!Alive(e.a) || !Alive(e.b)) continue;
        switch (e.kind) {
            case Pending::Kind::TriggerEnter:
                SendBoth(
                    e.a, e.b, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*e.b); },
                    [&](Component& c) { c.OnTriggerEnter(*e.a); });
                break;
            case Pending::Kind::TriggerExit:
                SendBoth(
                    e.a, e.b, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*e.b); },
                    [&](Component& c) { c.OnTriggerExit(*e.a); });
                break;
            case Pending::Kind::CollisionEnter: {
                Collision forA = MakeCollision(*e.a, *e.b, e.point, e.normal, e.separation);
                Collision forB = MakeCollision(*e.b, *e.a, e.point, -e.normal, e.separation);
                SendBoth(
                    e.a, e.b, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(forA); },
                    [&](Component& c) { c.OnCollisionEnter(forB); });
                break;
            }
        }
    }
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    m.Purge(*this);
    m.SyncStatics();
    m.PrepareBodies(dt);
    m.SuspendIdleCcd(dt);
    m.world.stepSimulation(dt, 0, dt);
    m.ResumeCcd();
    m.WriteBack();
    m.FindTriggerPairs();
    m.FindContacts();
    m.Deliver();
}

// ----------------------------------------------------------------------------------------------
// Queries

namespace {
void FillHit(RaycastHit* hit, const btVector3& point, const btVector3& normal, float distance,
             Collider* c) {
    if (!hit) return;
    hit->point = ToGlm(point);
    hit->normal = glm::normalize(ToGlm(normal));
    hit->distance = distance;
    hit->collider = c;
}

bool CheckQuery(const char* what, const glm::vec3& direction, float& maxDistance) {
    if (!(glm::length(direction) > kMinDirectionLength) || !(maxDistance > 0)) {
        Log::Warning(std::string("Physics.") + what + ": zero-length query hits nothing");
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           bool hitTriggers, RaycastHit* hit) {
    if (!CheckQuery("Raycast", direction, maxDistance)) return false;
    Impl& m = *impl_;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + glm::normalize(direction) * maxDistance);
    RayNearest solid(from, to);
    m.world.rayTest(from, to, solid);
    RayNearest trigger(from, to);
    if (hitTriggers) m.triggers.rayTest(from, to, trigger);
    RayNearest* best = nullptr;
    if (solid.hasHit()) best = &solid;
    if (trigger.hasHit() && (!best || trigger.m_closestHitFraction < best->m_closestHitFraction))
        best = &trigger;
    if (!best) return false;
    FillHit(hit, best->m_hitPointWorld, best->m_hitNormalWorld,
            best->m_closestHitFraction * maxDistance, best->collider);
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, bool hitTriggers, RaycastHit* hit) {
    if (!CheckQuery("SphereCast", direction, maxDistance)) return false;
    if (!(radius > 0)) {
        Log::Warning("Physics.SphereCast: radius must be positive; casting a ray");
        return Raycast(origin, direction, maxDistance, hitTriggers, hit);
    }
    Impl& m = *impl_;
    const glm::vec3 end = origin + glm::normalize(direction) * maxDistance;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(end));
    btSphereShape sphere(radius);
    SweepNearest solid(from.getOrigin(), to.getOrigin());
    m.world.convexSweepTest(&sphere, from, to, solid);
    SweepNearest trigger(from.getOrigin(), to.getOrigin());
    if (hitTriggers) m.triggers.convexSweepTest(&sphere, from, to, trigger);
    SweepNearest* best = nullptr;
    if (solid.hasHit()) best = &solid;
    if (trigger.hasHit() && (!best || trigger.m_closestHitFraction < best->m_closestHitFraction))
        best = &trigger;
    if (!best) return false;
    FillHit(hit, best->m_hitPointWorld, best->m_hitNormalWorld,
            best->m_closestHitFraction * maxDistance, best->collider);
    return true;
}

}  // namespace engine
