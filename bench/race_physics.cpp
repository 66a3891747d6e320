// A race's physics load through the World and the physics components: 10 fast capsule racers
// steered around a circle every fixed step, 300 static boxes, 30 sphere triggers, 150 s of race.
// Prints simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace {
using namespace engine;

constexpr float kRadius = 800.0f;
constexpr int kSteps = 7500;
constexpr double kStep = 0.02;

class CircleRacer final : public Component {
  public:
    float speed = 30.0f;
    int triggers = 0;
    Rigidbody* rb = nullptr;
    void Awake() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        const glm::vec3 p = rb->position();
        const float a = std::atan2(p.z, p.x);
        const glm::vec3 tangent(-std::sin(a), 0.0f, std::cos(a));
        rb->SetVelocity(tangent * speed);
        rb->MoveRotation(glm::quatLookAtLH(tangent, glm::vec3(0, 1, 0)));
    }
    void OnTriggerEnter(Collider&) override { ++triggers; }
};

struct RaceScene {
    std::unique_ptr<World> world;
    std::vector<CircleRacer*> racers;

    RaceScene() {
        world = std::make_unique<World>(std::make_unique<VirtualClock>(kStep));
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> coord(-1500.0f, 1500.0f);
        for (int i = 0; i < 300; ++i) {
            GameObject* box = GameObject::Create("Building");
            box->transform().SetPosition({coord(rng), 0.0f, coord(rng)});
            box->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({8, 40, 8}); });
        }
        for (int i = 0; i < 30; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 30.0f;
            GameObject* gate = GameObject::Create("Gate");
            gate->transform().SetPosition({kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)});
            gate->AddComponent<SphereCollider>([](SphereCollider& s) {
                s.SetRadius(8.0f);
                s.SetIsTrigger(true);
            });
        }
        for (int i = 0; i < 10; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 10.0f;
            GameObject* go = GameObject::Create("Racer");
            go->transform().SetPosition({kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)});
            go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                c.SetRadius(0.5f);
                c.SetHeight(1.5f);
            });
            go->AddComponent<Rigidbody>([](Rigidbody& rb) {
                rb.SetUseGravity(false);
                rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
            });
            racers.push_back(go->AddComponent<CircleRacer>(
                [&](CircleRacer& r) { r.speed = i % 3 == 2 ? 50.0f : 30.0f; }));
        }
    }
};

void BM_RacePhysics(benchmark::State& state) {
    LogCapture quiet;
    double best = 1e30;
    int triggers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RaceScene scene;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        scene.world->RunFrames(kSteps);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, wall);
        triggers = 0;
        for (auto* r : scene.racers) triggers += r->triggers;
        state.PauseTiming();
        scene.world.reset();
        state.ResumeTiming();
    }
    const double simulated = kSteps * kStep;
    state.counters["x_realtime"] = simulated / best;
    state.counters["trigger_enters"] = triggers;
    std::printf("race_physics: %.0f s of race in %.3f s wall = %.0fx real time (target 600x)\n",
                simulated, best, simulated / best);
}
BENCHMARK(BM_RacePhysics)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
