/*
 * Builds a small world for free flight and registers it under kFlyTestScene: a sun, a ground, a
 * ring of towers, one racer and a camera. Solid makes the ground and the towers, while the racer
 * is put together step by step from a body, a collider, a visual child and the controller. The
 * camera's follow script takes an empty child of the racer as its target, so that child must exist
 * before the camera is set up.
 */
#include "app/fly_test_scene.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "race/camera_follow.h"
#include "race/fly_controller.h"

namespace app {
namespace {
using namespace engine;

GameObject* Solid(const std::string& name, MeshShape shape, glm::vec3 at, glm::vec3 size,
                  glm::vec4 color) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(size);
    go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
    });
    go->AddComponent<BoxCollider>();
    return go;
}

void BuildFlyTestScene() {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, -30, 0});

    // Two units thick and centred at y = -1, so the top face lies at y = 0, where the towers
    // stand.
    Solid("Ground", MeshShape::Cube, {0, -1, 0}, {600, 2, 600}, {0.45f, 0.6f, 0.4f, 1});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;  // a ring of towers, 30 degrees apart
        // Heights run 30, 40, 50, 60 and repeat; centring at h / 2 puts each base on the ground.
        // Tower 4 (i = 3) is 60 high and stands near x = 120, z = 0.
        const float h = 30.0f + 10.0f * static_cast<float>(i % 4);
        Solid("Tower " + std::to_string(i + 1), MeshShape::Cube,
              {std::sin(a) * 120.0f, h / 2, std::cos(a) * 120.0f}, {12, h, 12},
              {0.75f, 0.72f, 0.68f, 1});
    }

    // The test racer: no Player and no race tag, so no race script takes it for the player's.
    GameObject* racer = GameObject::Create("Test Racer");
    racer->transform().SetPosition({0, 20, -60});
    racer->AddComponent<Rigidbody>([](Rigidbody& rb) {
        rb.SetUseGravity(false);
        rb.SetMass(80.0f);
    });
    racer->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetRadius(0.5f);
        c.SetHeight(1.9f);
        c.SetDirection(CapsuleCollider::Direction::Z);
    });
    GameObject* model = GameObject::Create("Model");
    model->transform().SetParent(&racer->transform(), false);
    // Lays the upright capsule along Z, in line with the collider's direction set above.
    model->transform().SetLocalEulerAngles({90, 0, 0});
    model->transform().SetLocalScale({0.7f, 0.8f, 0.6f});
    model->AddComponent<MeshRenderer>([](MeshRenderer& m) {
        m.shape = MeshShape::Capsule;
        m.color = {0.2f, 0.55f, 0.95f, 1};
    });
    racer->AddComponent<FlyController>();
    // Where the chase camera wants to be: behind and above, facing the racer's way.
    GameObject* chasePoint = GameObject::Create("Camera Point");
    chasePoint->transform().SetParent(&racer->transform(), false);
    // With the racer at (0, 20, -60) this point starts at (0, 22.5, -68), close to the camera's
    // own start below.
    chasePoint->transform().SetLocalPosition({0, 2.5f, -8});

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 22, -70});
    cam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 1200.0f; });
    cam->AddComponent<CameraFollow>([&](CameraFollow& f) {
        f.updateIn = CameraFollow::UpdateIn::LateUpdate;
        f.Car = &chasePoint->transform();
    });
}

}  // namespace

void RegisterFlyTestScene() {
    SceneManager::Register(kFlyTestScene, [] { BuildFlyTestScene(); });
}

}  // namespace app
