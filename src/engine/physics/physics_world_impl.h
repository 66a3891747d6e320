#pragma once
// The parts behind PhysicsWorld; included by the physics sources only. Each part lives in its own
// source: the bodies and static shapes (physics_bodies.cpp), the joints (physics_joints.cpp), the
// trigger and contact tracking (physics_contacts.cpp) and the queries (physics_queries.cpp).
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsWorld::Impl {
    // Bullet's simulation and the query-only world the triggers live in.
    struct Native {
        Native();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
        // Triggers never take part in the solver and are found by our own sweeps.
        btCollisionDispatcher triggerDispatcher{&config};
        btNullPairCache noPairs;
        btDbvtBroadphase triggerBroadphase{&noPairs};
        btCollisionWorld triggers{&triggerDispatcher, &triggerBroadphase, &config};
    };

    // The registered joints and their native constraints.
    struct Joints {
        explicit Joints(Native& n) : native(n) {}
        Native& native;
        std::vector<Joint*> list;

        void Link(Joint& j);
        void Unlink(Joint& j);
        void LinkAll(Rigidbody& rb);    // the joints of rb that are not linked yet
        void UnlinkAll(Rigidbody& rb);  // every joint whose constraint holds rb
    };

    // Registered colliders and bodies: the bodies' native shapes and poses, the static colliders'
    // own objects, and the steps that move poses between the Transforms and the simulation.
    struct Bodies {
        Bodies(Native& n, Joints& j, PhysicsWorld& w);
        Native& native;
        Joints& joints;
        PhysicsWorld& owner;
        std::vector<Collider*> colliders;  // every registered collider
        std::vector<Rigidbody*> rigidbodies;
        // Static colliders whose Transform changed since the last step; the others are not visited.
        std::vector<ColliderState*> movedStatics;
        // Static colliders switched off, their objects kept in the native world for their return.
        std::vector<Collider*> parked;
        // Bodies stepping without continuous collision this step, with the threshold to give back.
        std::vector<std::pair<btRigidBody*, btScalar>> suspendedCcd;

        static btTransform ColliderPose(const Collider& c);
        static btTransform LocalToBody(Rigidbody& rb, const Collider& c);
        static Rigidbody* OwningBody(Collider& c);

        void AddStaticObject(Collider& c);
        void ParkStaticObject(Collider& c);
        void ReleaseObject(Collider& c);
        void PlaceBodyTriggers(BodyState& b);
        void RebuildBody(Rigidbody& rb);
        void AttachCollider(Rigidbody& rb, Collider& c);
        void DetachCollider(Collider& c);

        // The fixed step, in this order around the simulation's step.
        void SyncStatics();
        void PrepareBodies(float dt);
        void SuspendIdleCcd(float dt);
        void ResumeCcd();
        void WriteBack();

      private:
        void ReserveForStatics();
        void StopWatching(ColliderState& s);
        void Unpark(Collider& c);
        bool BuildBodyShape(BodyState& b);  // true when the body's shape is its one collider's
        void ApplyMass(Rigidbody& rb, btRigidBody& body);
        void ApplyFreedom(Rigidbody& rb, btRigidBody& body);
        void ApplyContinuous(Rigidbody& rb, btRigidBody& body, bool single);
    };

    // Two colliders in a fixed order: (trigger, other) or (lower address, higher address).
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    // Which colliders touch after a step, and the enter and exit callbacks that follow from it.
    struct Contacts {
        explicit Contacts(Native& n);
        Native& native;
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

        void DropPairs(const Collider* c);
        void FindTriggerPairs(const std::vector<Rigidbody*>& bodies);
        void FindContacts();
        void Deliver();
    };

    explicit Impl(PhysicsWorld& self) : bodies(native, joints, self) {}

    Native native;
    Joints joints{native};
    Bodies bodies;
    Contacts contacts{native};
    uint64_t destroysSeen = 0;  // the World's destroy count at the last purge

    // A destroyed object leaves the simulation at once, before its OnDisable at the frame's end.
    void Purge(PhysicsWorld& self);
};

}  // namespace engine
