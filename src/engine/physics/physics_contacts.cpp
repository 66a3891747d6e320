// PhysicsWorld's contacts and triggers: the pairs found after each step and the enter and exit
// callbacks delivered from them.
#include <algorithm>
#include <vector>

#include "engine/core/guard.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Contacts closer than this count as touching.
constexpr btScalar kTouchDistance = 0.01f;

glm::vec3 BodyVelocity(const Collider* c) {
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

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

// Room for a busy step up front, so a race's steps don't allocate as contacts come and go.
PhysicsWorld::Impl::Contacts::Contacts(Native& n) : native(n) {
    for (auto* v : {&triggerPairs, &contactPairs, &nextPairs}) v->reserve(64);
    events.reserve(64);
    delivering.reserve(64);
    scratch.reserve(64);
}

void PhysicsWorld::Impl::Contacts::DropPairs(const Collider* c) {
    auto has = [c](const Pair& p) { return p.a == c || p.b == c; };
    std::erase_if(triggerPairs, has);
    std::erase_if(contactPairs, has);
}

void PhysicsWorld::Impl::Contacts::FindTriggerPairs(const std::vector<Rigidbody*>& bodies) {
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
                const auto& bp =
                    &target == &native.triggers ? native.triggerBroadphase : native.broadphase;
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
        for (Collider* c : b.solids) probe(c, native.triggers, true);
        for (Collider* c : b.triggers) probe(c, native.world, false);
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

void PhysicsWorld::Impl::Contacts::FindContacts() {
    nextPairs.clear();
    const int n = native.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = native.dispatcher.getManifoldByIndexInternal(i);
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

void PhysicsWorld::Impl::Contacts::Deliver() {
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

}  // namespace engine
