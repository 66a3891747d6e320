// A race's physics load: 10 fast capsule racers steered around a circle every fixed step, 300
// static boxes, 30 sphere triggers, 150 s of race. The same scene runs twice in one process:
// through the World and the physics components, and written straight on Bullet with its usual
// tools (static bodies, CCD on the racers, pair-caching ghost objects as triggers). Prints
// simulated seconds per wall second for both and their ratio.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "support/bench_support.h"

namespace {
using namespace engine;

constexpr float kRadius = 800.0f;
// 7500 steps of 0.02 s make the 150 s of race. Both versions take their step count and step length
// from here, so their times cover the same simulated span.
constexpr int kSteps = 7500;
constexpr double kStep = 0.02;
constexpr int kBoxes = 300;
constexpr int kGates = 30;
constexpr int kRacers = 10;
constexpr float kTwoPi = 6.2831853f;

// Shared layout, so that both versions build the same scene.
struct Layout {
    std::vector<glm::vec3> boxes, gates, racers;
    std::vector<float> speeds;
    Layout() {
        // The fixed seed gives the same boxes on every run with the same standard library, so
        // figures from different runs can be compared.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> coord(-1500.0f, 1500.0f);
        for (int i = 0; i < kBoxes; ++i) {
            const float x = coord(rng);
            const float z = coord(rng);
            boxes.push_back({x, 0.0f, z});
        }
        for (int i = 0; i < kGates; ++i) {
            // 30 gates lie 12 degrees apart, starting with gate 0 at (800, 0, 0). Neighbours are
            // about 167 m from each other, so their 8 m spheres never overlap.
            const float a = kTwoPi * static_cast<float>(i) / kGates;
            gates.push_back({kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)});
        }
        for (int i = 0; i < kRacers; ++i) {
            // The half slot puts racer 0 at 18 degrees, midway between the gates at 12 and 24, and
            // the 36 degree spacing does the same for the others. No racer starts inside a
            // trigger, so each count begins with a real entry.
            const float a = kTwoPi * (static_cast<float>(i) + 0.5f) / kRacers;
            racers.push_back({kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)});
            // Racers 2, 5 and 8 fly at 50 m/s and the other seven at 30, which is 1.0 m and 0.6 m
            // per step.
            speeds.push_back(i % 3 == 2 ? 50.0f : 30.0f);
        }
    }
};

// Velocity and heading that keep a racer at p on the circle.
glm::vec3 Tangent(const glm::vec3& p) {
    // With p at angle a, the derivative of (cos a, sin a) is (-sin a, cos a): at (800, 0, 0) the
    // result is (0, 0, 1), towards the next higher gate. The result has unit length and depends on
    // the angle alone, so a racer that has drifted off the radius is not pulled back to it.
    const float a = std::atan2(p.z, p.x);
    return {-std::sin(a), 0.0f, std::cos(a)};
}
glm::quat Heading(const glm::vec3& tangent) {
    // The tangent is horizontal and of unit length, so it is never parallel to the up vector, a
    // case in which a look rotation has no defined roll.
    return glm::quatLookAtLH(tangent, glm::vec3(0, 1, 0));
}

// ---------------------------------------------------------------------------------------------
// Through the engine

class CircleRacer final : public Component {
  public:
    float speed = 30.0f;
    int triggers = 0;
    Rigidbody* rb = nullptr;
    // The body is looked up once, so the Rigidbody has to be on the object before this component
    // is added. EngineRace adds them in that order.
    void Awake() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        const glm::vec3 tangent = Tangent(rb->position());
        // Set anew in every fixed step, so whatever a collision did to the velocity lasts only
        // until the next one. Steer does the same in the direct version.
        rb->SetVelocity(tangent * speed);
        rb->MoveRotation(Heading(tangent));
    }
    void OnTriggerEnter(Collider&) override { ++triggers; }
};

struct EngineRace {
    std::unique_ptr<World> world;
    // Not owned: the components belong to the world and are read only while it lives.
    std::vector<CircleRacer*> racers;

    explicit EngineRace(const Layout& layout) {
        world = std::make_unique<World>(std::make_unique<VirtualClock>(kStep));
        for (const glm::vec3& p : layout.boxes) {
            GameObject* box = GameObject::Create("Building");
            box->transform().SetPosition(p);
            // Full edge lengths. The direct version's btBoxShape takes half of them, 4, 20 and 4,
            // for the same box.
            box->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({8, 40, 8}); });
        }
        for (const glm::vec3& p : layout.gates) {
            GameObject* gate = GameObject::Create("Gate");
            gate->transform().SetPosition(p);
            gate->AddComponent<SphereCollider>([](SphereCollider& s) {
                s.SetRadius(8.0f);
                s.SetIsTrigger(true);
            });
        }
        for (size_t i = 0; i < layout.racers.size(); ++i) {
            GameObject* go = GameObject::Create("Racer");
            go->transform().SetPosition(layout.racers[i]);
            // The height includes both round ends. Bullet's capsule takes only the straight part
            // between them, hence 0.5 there: 0.5 + 2 * 0.5 = 1.5 m.
            go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                c.SetRadius(0.5f);
                c.SetHeight(1.5f);
            });
            go->AddComponent<Rigidbody>([](Rigidbody& rb) {
                rb.SetUseGravity(false);
                rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            });
            const float speed = layout.speeds[i];
            racers.push_back(
                go->AddComponent<CircleRacer>([&](CircleRacer& r) { r.speed = speed; }));
        }
    }
    void Run() { world->RunFrames(kSteps); }
    int TriggerEnters() const {
        int n = 0;
        for (auto* r : racers) n += r->triggers;
        return n;
    }
};

// ---------------------------------------------------------------------------------------------
// Straight on Bullet

struct DirectRace {
    // The world keeps pointers to the dispatcher, broadphase, solver and configuration, so they
    // are declared ahead of it: built first and destroyed last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;

    // The shapes are shared by all bodies of a kind and not owned by them. They are declared
    // before the bodies and so outlive them.
    btBoxShape boxShape{btVector3(4, 20, 4)};
    btSphereShape gateShape{8.0f};
    btCapsuleShape racerShape{0.5f, 0.5f};  // 1.5 m end to end
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> gates;
    struct Racer {
        std::unique_ptr<btRigidBody> body;
        float speed = 30.0f;
        std::vector<const btCollisionObject*> inside;  // gates overlapped after the last step
        int triggers = 0;
    };
    std::vector<Racer> racers;
    // Trades buffers with a racer's inside list in CountTriggers, so the steps reuse memory once
    // the lists have grown.
    std::vector<const btCollisionObject*> now;  // scratch

    explicit DirectRace(const Layout& layout) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Without this callback Bullet does not fill the ghosts' own pair caches, and
        // CountTriggers would find no pairs. It has to be set before the gates enter the world.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        auto at = [](const glm::vec3& p) {
            return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        };
        for (const glm::vec3& p : layout.boxes) {
            // Mass 0 makes the body static. There is no motion state, so the pose comes from the
            // start transform set on the next line.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &boxShape);
            info.m_startWorldTransform = at(p);
            boxes.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(boxes.back().get());
        }
        for (const glm::vec3& p : layout.gates) {
            auto g = std::make_unique<btPairCachingGhostObject>();
            g->setCollisionShape(&gateShape);
            g->setWorldTransform(at(p));
            // Contacts with a gate are still computed, which the counting relies on, but they do
            // not push the racer.
            g->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The gates' mask leaves out static bodies, so a box standing inside a gate costs no
            // pair.
            world.addCollisionObject(
                g.get(), btBroadphaseProxy::SensorTrigger,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            gates.push_back(std::move(g));
        }
        btVector3 inertia(0, 0, 0);
        racerShape.calculateLocalInertia(1.0f, inertia);
        for (size_t i = 0; i < layout.racers.size(); ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &racerShape, inertia);
            info.m_startWorldTransform = at(layout.racers[i]);
            info.m_angularDamping = 0.05f;
            Racer r;
            r.body = std::make_unique<btRigidBody>(info);
            // addRigidBody would otherwise give the body the world's gravity. With the flag and
            // the zero gravity set below, racers stay level as they do in the engine scene.
            r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // Bullet sweeps a body only when it moves further than this in a step. Both speeds do,
            // at 0.6 m and 1.0 m, so every racer at full speed is swept. The swept sphere is kept
            // just inside the capsule's 0.5 m radius.
            r.body->setCcdMotionThreshold(0.25f);
            r.body->setCcdSweptSphereRadius(0.45f);
            // Keeps the body from ever being put to sleep, so it stays in the simulation for the
            // whole race.
            r.body->setActivationState(DISABLE_DEACTIVATION);
            r.speed = layout.speeds[i];
            world.addRigidBody(r.body.get());
            r.body->setGravity(btVector3(0, 0, 0));
            // Moves only the owning pointer. The body keeps its address, which the world already
            // holds.
            racers.push_back(std::move(r));
        }
    }

    // Members are destroyed in reverse order, so the bodies would go before the world. They are
    // taken out first, or the world's destructor would reach objects already freed.
    ~DirectRace() {
        for (auto& r : racers) world.removeRigidBody(r.body.get());
        for (auto& g : gates) world.removeCollisionObject(g.get());
        for (auto& b : boxes) world.removeRigidBody(b.get());
    }

    void Steer() {
        for (Racer& r : racers) {
            // A copy: only its rotation is replaced below, so the position goes back unchanged.
            btTransform pose = r.body->getWorldTransform();
            const btVector3& o = pose.getOrigin();
            const glm::vec3 tangent = Tangent({o.x(), o.y(), o.z()});
            r.body->setLinearVelocity(btVector3(tangent.x, tangent.y, tangent.z) * r.speed);
            const glm::quat q = Heading(tangent);
            pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            r.body->setWorldTransform(pose);
            // Bullet keeps a second pose for interpolation; setting both keeps the old heading
            // from surviving there.
            r.body->setInterpolationWorldTransform(pose);
        }
    }

    // Which racers each gate's narrow phase sees touching, compared with the step before.
    void CountTriggers() {
        btManifoldArray manifolds;
        for (Racer& r : racers) {
            now.clear();
            for (auto& g : gates) {
                btBroadphasePairArray& pairs =
                    g->getOverlappingPairCache()->getOverlappingPairArray();
                for (int i = 0; i < pairs.size(); ++i) {
                    const btBroadphasePair& pair = pairs[i];
                    // Either proxy of the pair may be the racer, so both are compared.
                    if (pair.m_pProxy0->m_clientObject != r.body.get() &&
                        pair.m_pProxy1->m_clientObject != r.body.get())
                        continue;
                    // The ghost's own cache lists the pair; the world's holds its contacts.
                    btBroadphasePair* found =
                        world.getPairCache()->findPair(pair.m_pProxy0, pair.m_pProxy1);
                    // No algorithm means that the narrow phase has not handled this pair, so there
                    // are no contacts to read and the racer counts as outside.
                    if (!found || !found->m_algorithm) continue;
                    // Empties the array but keeps its memory. getAllContactManifolds appends, so
                    // contacts of the previous pair would otherwise be counted here too.
                    manifolds.resize(0);
                    found->m_algorithm->getAllContactManifolds(manifolds);
                    // Bullet also keeps contact points that are still slightly apart. Only a
                    // distance of zero or less counts as touching; overlapping bounding boxes
                    // alone do not.
                    bool touching = false;
                    for (int m = 0; m < manifolds.size() && !touching; ++m)
                        for (int k = 0; k < manifolds[m]->getNumContacts(); ++k)
                            if (manifolds[m]->getContactPoint(k).getDistance() <= 0)
                                touching = true;
                    if (touching) now.push_back(g.get());
                }
            }
            // An entry is a gate in this step's list that was not in the last one. With gate A
            // inside before and A and B now, the count rises by one. Staying adds nothing, while
            // leaving and coming back counts again.
            for (const btCollisionObject* g : now)
                if (std::find(r.inside.begin(), r.inside.end(), g) == r.inside.end()) ++r.triggers;
            r.inside.swap(now);
        }
    }

    void Run() {
        for (int i = 0; i < kSteps; ++i) {
            // The order matters: the step has to use the new velocity, and the contacts that
            // CountTriggers reads are those of the step just made.
            Steer();
            // With 0 as the maximum of substeps Bullet makes one step of exactly the given length,
            // with no time carried over, so the loop simulates kSteps steps.
            world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
            CountTriggers();
        }
    }
    int TriggerEnters() const {
        int n = 0;
        for (const Racer& r : racers) n += r.triggers;
        return n;
    }
};

// Both versions in turn within each iteration, so that a busy machine slows them alike; the best
// run of each counts.
void BM_RacePhysics(benchmark::State& state) {
    LogCapture quiet;
    const Layout layout;
    double bestEngine = 1e30, bestDirect = 1e30;
    int enginePasses = 0, directPasses = 0;
    auto timed = [&](auto& race, double& best) {
        // Only Run is inside the timed span. Building the scenes and tearing them down is left out
        // for both versions.
        const auto t0 = std::chrono::steady_clock::now();
        race.Run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return race.TriggerEnters();
    };
    for (auto _ : state) {
        auto engineRace = std::make_unique<EngineRace>(layout);
        // Overwritten in each iteration, so the counters report the last pass. They show whether
        // both versions see a similar number of gate entries, without which the speeds would not
        // compare like with like.
        enginePasses = timed(*engineRace, bestEngine);
        // Ends the engine's world before the direct scene is built, so the two never exist at the
        // same time.
        engineRace.reset();
        auto directRace = std::make_unique<DirectRace>(layout);
        directPasses = timed(*directRace, bestDirect);
    }
    // Simulated seconds over the best wall time: a best run of 0.05 s gives 150 / 0.05 = 3000
    // times real time.
    state.counters["engine_x_realtime"] = kSteps * kStep / bestEngine;
    state.counters["direct_x_realtime"] = kSteps * kStep / bestDirect;
    state.counters["engine_trigger_enters"] = enginePasses;
    state.counters["direct_trigger_enters"] = directPasses;
}
BENCHMARK(BM_RacePhysics)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library adds the fixed iteration count to the run's name, so this string has to follow
    // the Iterations(7) of the registration.
    const char* run = "BM_RacePhysics/iterations:7";
    const double ours = reporter.Counter(run, "engine_x_realtime");
    const double direct = reporter.Counter(run, "direct_x_realtime");
    // The ratio prints as -1 when either figure is not positive, as when the benchmark was
    // filtered out, which also avoids dividing by zero.
    std::printf(
        "\nrace_physics: %.0f s of race, engine %.0fx real time, Bullet directly %.0fx: "
        "engine / direct = %.2f (target >= 1.25); gate passes %.0f and %.0f\n",
        kSteps * kStep, ours, direct, ours > 0 && direct > 0 ? ours / direct : -1.0,
        reporter.Counter(run, "engine_trigger_enters"),
        reporter.Counter(run, "direct_trigger_enters"));
    return 0;
}
