// PhysicsWorld's bodies and static shapes: registration, the native shapes built from the
// colliders, and the fixed step's poses between the Transforms and the simulation.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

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

// Broadphase filters of the own objects: static solids meet all but other statics; triggers are
// queried by everything; a parked object (collider off) by nothing.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerMask = btBroadphaseProxy::AllFilter;

// How far a body's origin can travel in a step at most, from its speed and the forces on it (the
// solver adds nothing else to a body that touches nothing and has no joint).
btScalar MotionBound(const btRigidBody& body, btScalar dt) {
    const btScalar accel =
        body.getTotalForce().length() * body.getInvMass() + body.getGravity().length();
    return (body.getLinearVelocity().length() + accel * dt) * dt;
}
}  // namespace

PhysicsWorld::Impl::Bodies::Bodies(Native& n, Joints& j, PhysicsWorld& w)
    : native(n), joints(j), owner(w) {
    suspendedCcd.reserve(64);
}

// ----------------------------------------------------------------------------------------------
// Static colliders and where a collider sits

// Pose of the collider's shape in the world, from its object's Transform.
btTransform PhysicsWorld::Impl::Bodies::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 offset = t.rotation() * (t.lossyScale() * c.center());
    return ToBt(t.position() + offset, t.rotation());
}

// Where a collider sits on its body, from the two objects' Transforms (the body itself may
// not have caught up with a Transform moved since the last step).
btTransform PhysicsWorld::Impl::Bodies::LocalToBody(Rigidbody& rb, const Collider& c) {
    const Transform& t = rb.transform();
    return ToBt(t.position(), t.rotation()).inverse() * ColliderPose(c);
}

Rigidbody* PhysicsWorld::Impl::Bodies::OwningBody(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
            return rb->state_ && rb->state_->inWorld ? rb : nullptr;
    return nullptr;
}

// Room for every static collider in the lists a step or a switch fills, grown only when
// colliders are added beyond any count seen so far.
void PhysicsWorld::Impl::Bodies::ReserveForStatics() {
    const size_t n = colliders.size() + parked.size();
    if (movedStatics.capacity() < n) movedStatics.reserve(2 * n);
    if (parked.capacity() < n) parked.reserve(2 * n);
}

void PhysicsWorld::Impl::Bodies::AddStaticObject(Collider& c) {
    ColliderState& s = *c.state_;
    s.body = nullptr;
    btCollisionWorld& home = c.isTrigger() ? native.triggers : native.world;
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
            native.triggers.addCollisionObject(s.object.get(), kTriggerGroup, kTriggerMask);
        } else {
            s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Asleep: the step skips its bounds; SyncStatics refreshes them when it moves.
            s.object->setActivationState(ISLAND_SLEEPING);
            native.world.addCollisionObject(s.object.get(), kStaticGroup, kStaticMask);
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
void PhysicsWorld::Impl::Bodies::ParkStaticObject(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.object) return;
    StopWatching(s);
    btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    if (!c.isTrigger())
        native.world.getPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                           &native.dispatcher);
    s.parkedIn = &owner;
    parked.push_back(&c);
}

void PhysicsWorld::Impl::Bodies::StopWatching(ColliderState& s) {
    if (s.Watching()) s.owner->transform().RemoveWatch(s);
    s.movedList = nullptr;
    if (s.queued) {
        std::erase(movedStatics, &s);
        s.queued = false;
    }
}

void PhysicsWorld::Impl::Bodies::Unpark(Collider& c) {
    ColliderState& s = *c.state_;
    if (!s.parkedIn) return;
    s.parkedIn = nullptr;
    std::erase(parked, &c);
}

// Removes the collider's own object from the native world for good.
void PhysicsWorld::Impl::Bodies::ReleaseObject(Collider& c) {
    ColliderState& s = *c.state_;
    Unpark(c);
    StopWatching(s);
    if (!s.object) return;
    if (s.home) s.home->removeCollisionObject(s.object.get());
    s.object.reset();
    s.home = nullptr;
}

// Moves the body's trigger objects to where the body is.
void PhysicsWorld::Impl::Bodies::PlaceBodyTriggers(BodyState& b) {
    const btTransform& pose = b.body->getWorldTransform();
    for (Collider* c : b.triggers) {
        ColliderState& s = *c->state_;
        s.object->setWorldTransform(pose * s.local);
        native.triggers.updateSingleAabb(s.object.get());
    }
}

// ----------------------------------------------------------------------------------------------
// Bodies and their shapes

void PhysicsWorld::Impl::Bodies::RebuildBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        joints.UnlinkAll(rb);
        native.world.removeRigidBody(&body);
    }
    for (Collider* c : b.solids) c->state_->local = LocalToBody(rb, *c);
    for (Collider* c : b.triggers) c->state_->local = LocalToBody(rb, *c);

    const bool single = BuildBodyShape(b);
    ApplyMass(rb, body);
    ApplyFreedom(rb, body);
    ApplyContinuous(rb, body, single);

    native.world.addRigidBody(&body);
    if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    PlaceBodyTriggers(b);
    joints.LinkAll(rb);
}

bool PhysicsWorld::Impl::Bodies::BuildBodyShape(BodyState& b) {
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

void PhysicsWorld::Impl::Bodies::ApplyMass(Rigidbody& rb, btRigidBody& body) {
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

void PhysicsWorld::Impl::Bodies::ApplyFreedom(Rigidbody& rb, btRigidBody& body) {
    const uint32_t k = rb.constraints_;
    body.setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                                   k & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                                    k & kFreezeRotationZ ? 0 : 1));
}

void PhysicsWorld::Impl::Bodies::ApplyContinuous(Rigidbody& rb, btRigidBody& body, bool single) {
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

void PhysicsWorld::Impl::Bodies::AttachCollider(Rigidbody& rb, Collider& c) {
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
        native.triggers.addCollisionObject(s.object.get(), kTriggerGroup, kTriggerMask);
        s.home = &native.triggers;
        b.triggers.push_back(&c);
    } else {
        b.solids.push_back(&c);
    }
}

void PhysicsWorld::Impl::Bodies::DetachCollider(Collider& c) {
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
// Registration

void PhysicsWorld::AddCollider(Collider& c) {
    Impl::Bodies& m = impl_->bodies;
    ColliderState& s = *c.state_;
    if (s.world) return;
    c.EnsureShape();  // at the object's current scale
    s.world = this;
    m.colliders.push_back(&c);
    if (Rigidbody* rb = Impl::Bodies::OwningBody(c)) {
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
    Impl::Bodies& m = impl_->bodies;
    ColliderState& s = *c.state_;
    if (s.world != this) return;
    Rigidbody* rb = s.body;
    const bool solid = !c.isTrigger();
    m.DetachCollider(c);
    if (rb && solid) m.RebuildBody(*rb);
    s.world = nullptr;
    std::erase(m.colliders, &c);
    impl_->contacts.DropPairs(&c);
}

void PhysicsWorld::ReleaseCollider(Collider& c) {
    if (c.state_->parkedIn == this) impl_->bodies.ReleaseObject(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl::Bodies& m = impl_->bodies;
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
    m.rigidbodies.push_back(&rb);
    b.inWorld = true;  // so that the colliders below find this body

    // Colliders on this object and on children without a body of their own move with it.
    std::vector<Collider*> adopt;
    for (Collider* c : m.colliders)
        if (Impl::Bodies::OwningBody(*c) == &rb && c->state_->body != &rb) adopt.push_back(c);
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
    Impl::Bodies& m = impl_->bodies;
    BodyState& b = *rb.state_;
    if (b.world != this) return;
    if (b.inWorld) {
        m.joints.UnlinkAll(rb);
        m.native.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Its colliders become static geometry (or join a body further up).
    std::vector<Collider*> owned = b.solids;
    owned.insert(owned.end(), b.triggers.begin(), b.triggers.end());
    for (Collider* c : owned) m.DetachCollider(*c);
    b.world = nullptr;
    std::erase(m.rigidbodies, &rb);
    for (Collider* c : owned) {
        if (Rigidbody* other = Impl::Bodies::OwningBody(*c)) {
            m.AttachCollider(*other, *c);
            m.RebuildBody(*other);
        } else {
            m.AddStaticObject(*c);
        }
    }
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    if (rb.state_->world == this) impl_->bodies.RebuildBody(rb);
}

// ----------------------------------------------------------------------------------------------
// The fixed step: poses in and out of the simulation

void PhysicsWorld::Impl::Bodies::SyncStatics() {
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

void PhysicsWorld::Impl::Bodies::PrepareBodies(float dt) {
    for (Rigidbody* rb : rigidbodies) {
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
void PhysicsWorld::Impl::Bodies::SuspendIdleCcd(float dt) {
    // Bullet's contact threshold and the tree's margins stay well inside this.
    constexpr btScalar kReachSlack = 0.1f;
    suspendedCcd.clear();
    bool anyCcd = false;
    for (Rigidbody* rb : rigidbodies) {
        BodyState& b = *rb->state_;
        if (!b.inWorld) continue;
        // A kinematic body's path is its own; near one, nobody skips anything.
        if (rb->isKinematic_) return;
        anyCcd = anyCcd || b.body->getCcdMotionThreshold() > 0;
    }
    if (!anyCcd) return;
    for (Rigidbody* rb : rigidbodies) {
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
        if (AnyInBox(native.broadphase, lo, hi, isStatic)) continue;
        bool near = false;
        for (Rigidbody* other : rigidbodies) {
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

void PhysicsWorld::Impl::Bodies::ResumeCcd() {
    for (const auto& [body, threshold] : suspendedCcd) body->setCcdMotionThreshold(threshold);
    suspendedCcd.clear();
}

void PhysicsWorld::Impl::Bodies::WriteBack() {
    for (Rigidbody* rb : rigidbodies) {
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

}  // namespace engine
