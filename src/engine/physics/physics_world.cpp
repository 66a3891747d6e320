// PhysicsWorld itself: the native worlds, the fixed step in its order, gravity and the counts. The
// parts behind it are declared in physics_world_impl.h.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kEarthGravity = 9.81f;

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

PhysicsWorld::Impl::Native::Native() : config(PoolSizes()) {
    world.setGravity(btVector3(0, -kEarthGravity, 0));
    // Static shapes get their bounds refreshed when they move (SyncStatics), not every step.
    world.setForceUpdateAllAabbs(false);

    // An overlap test makes and frees contact manifolds through the trigger dispatcher, whose
    // list of them grows on first use: grown here once, for the few a test holds at a time.
    constexpr int kManifolds = 16;
    btSphereShape ball(1.0f);
    btCollisionObject a, b;
    a.setCollisionShape(&ball);
    b.setCollisionShape(&ball);
    btPersistentManifold* made[kManifolds];
    for (auto*& m : made) m = triggerDispatcher.getNewManifold(&a, &b);
    for (auto* m : made) triggerDispatcher.releaseManifold(m);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive nothing here: the world tears objects down before its systems, but a
    // component freed later must not reach into a dead simulation.
    Impl& m = *impl_;
    for (Joint* j : std::vector<Joint*>(m.joints.list)) RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(m.bodies.colliders)) RemoveCollider(*c);
    for (Rigidbody* rb : std::vector<Rigidbody*>(m.bodies.rigidbodies)) RemoveBody(*rb);
    for (Collider* c : std::vector<Collider*>(m.bodies.parked)) m.bodies.ReleaseObject(*c);
}

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(impl_->native.world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->native.world.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies.rigidbodies) {
        if (!rb->useGravity()) rb->state_->body->setGravity(btVector3(0, 0, 0));
        rb->state_->body->activate(true);
    }
}

PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts n;
    for (Rigidbody* rb : impl_->bodies.rigidbodies) n.bodies += rb->state_->inWorld ? 1 : 0;
    for (Collider* c : impl_->bodies.colliders) {
        if (c->isTrigger())
            ++n.triggers;
        else if (!c->state_->body)
            ++n.statics;
    }
    for (Joint* j : impl_->joints.list) n.links += j->state_->constraint ? 1 : 0;
    return n;
}

void PhysicsWorld::Impl::Purge(PhysicsWorld& self) {
    // The lists are walked only after a Destroy call, and copied only when something leaves:
    // removal edits them.
    const uint64_t destroys = World::Current().DestroysRequested();
    if (destroys == destroysSeen) return;
    destroysSeen = destroys;
    auto destroying = [](const auto* o) { return o->IsDestroying(); };
    std::vector<Joint*>& js = joints.list;
    if (std::any_of(js.begin(), js.end(), destroying))
        for (Joint* j : std::vector<Joint*>(js))
            if (j->IsDestroying()) self.RemoveJoint(*j);
    std::vector<Collider*>& cs = bodies.colliders;
    if (std::any_of(cs.begin(), cs.end(), destroying))
        for (Collider* c : std::vector<Collider*>(cs))
            if (c->IsDestroying()) self.RemoveCollider(*c);
    std::vector<Rigidbody*>& rbs = bodies.rigidbodies;
    if (std::any_of(rbs.begin(), rbs.end(), destroying))
        for (Rigidbody* rb : std::vector<Rigidbody*>(rbs))
            if (rb->IsDestroying()) self.RemoveBody(*rb);
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    m.Purge(*this);
    m.bodies.SyncStatics();
    m.bodies.PrepareBodies(dt);
    m.bodies.SuspendIdleCcd(dt);
    m.native.world.stepSimulation(dt, 0, dt);
    m.bodies.ResumeCcd();
    m.bodies.WriteBack();
    m.contacts.FindTriggerPairs(m.bodies.rigidbodies);
    m.contacts.FindContacts();
    m.contacts.Deliver();
}

}  // namespace engine
