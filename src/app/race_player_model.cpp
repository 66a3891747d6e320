// The player's model: the figure of ragdoll limbs, its jet packs and flames, the explosion and
// the checkpoint arrow.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "app/race_parts.h"
#include "app/race_scene.h"
#include "app/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace app::race_parts {

using namespace parts;
using namespace engine;

namespace {

// One part of the ragdoll: its own body (kinematic while the figure is animated), a collider
// that is off until the crash, and a joint to the torso at `anchor` (its own space). The mesh is on
// a child, so that the collider keeps its own size.
struct LimbShape {
    const char* name;
    bool paired;  // a left limb ("Arm L"), built again mirrored on the right ("Arm R")
    glm::vec3 at;
    float mass;
    float radius;
    float length;  // 0: a sphere; otherwise a capsule along z, end to end
    glm::vec3 anchor;
    glm::vec3 meshScale;
    MeshShape mesh;
    glm::vec4 color;
};

GameObject* Limb(const std::string& name, const LimbShape& l, Transform* parent, Rigidbody* torso) {
    GameObject* go = Make(name, parent);
    go->transform().SetLocalPosition(l.at);
    Collider* collider = nullptr;
    if (l.length > 0)
        collider = go->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.SetRadius(l.radius);
            c.SetHeight(l.length);
            c.SetDirection(CapsuleCollider::Direction::Z);
        });
    else
        collider =
            go->AddComponent<SphereCollider>([&](SphereCollider& c) { c.SetRadius(l.radius); });
    collider->SetEnabled(false);
    go->AddComponent<Rigidbody>([&](Rigidbody& rb) {
        rb.SetMass(l.mass);
        rb.SetIsKinematic(true);
    });
    if (torso)
        go->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.SetConnectedBody(torso);
            j.SetAnchor(l.anchor);
            j.SetAxis({0, 0, 1});
            j.SetLimits(60.0f, 45.0f, 30.0f);
        });
    GameObject* mesh = Make("Mesh", &go->transform());
    if (l.length > 0) mesh->transform().SetLocalEulerAngles({90, 0, 0});
    mesh->transform().SetLocalScale(l.meshScale);
    Mesh(mesh, l.mesh, l.color);
    return go;
}

// A left limb's right-hand twin: the figure is symmetric across its x = 0 plane.
LimbShape Mirrored(LimbShape l) {
    l.at.x = -l.at.x;
    l.anchor.x = -l.anchor.x;
    return l;
}

// The limb, and its twin when it is one of a pair.
void Limbs(const LimbShape& l, Transform* parent, Rigidbody* torso) {
    if (!l.paired) {
        Limb(l.name, l, parent, torso);
        return;
    }
    Limb(std::string(l.name) + " L", l, parent, torso);
    Limb(std::string(l.name) + " R", Mirrored(l), parent, torso);
}

}  // namespace

// The visible model, first among the racer's children: the flight banks it. The figure lies
// along its flight (head forward) and is made of ragdoll limbs round the torso, which also carries
// the jet packs and the flames.
void BuildPlayerModel(const CourseData& course, Transform* racer, PlayerParts& parts) {
    GameObject* model = Make("Model", racer);
    model->AddComponent<Animator>([](Animator& a) { a.SetBool("Stand", false); });
    const glm::vec4 kSuit =
        SuitColor(ZelvikGames::Kilnworks::GameManager::Instance().CurrentPlayer);
    constexpr glm::vec4 kDark{0.1f, 0.12f, 0.18f, 1.0f};
    // clang-format off
    const LimbShape torsoShape{"Torso", false, {0, 0, 0}, 30.0f, 0.35f, 1.2f, {},
                               {0.7f, 0.8f, 0.6f}, MeshShape::Capsule, kSuit};
    // Paired limbs are given on the left.
    const LimbShape limbs[] = {
        // name  paired  at                   mass  radius length anchor          mesh scale            mesh                colour
        {"Head", false,  {0,      0.15f, 0.85f}, 5.0f, 0.27f, 0,    {0, 0, -0.3f}, glm::vec3(0.55f),     MeshShape::Sphere,  kDark},
        {"Arm",  true,   {-0.5f,  0,     0.1f},  4.0f, 0.12f, 0.8f, {0, 0, 0.35f}, {0.24f, 0.4f, 0.24f}, MeshShape::Capsule, kSuit},
        {"Leg",  true,   {-0.18f, 0,    -0.95f}, 8.0f, 0.15f, 1.0f, {0, 0, 0.45f}, {0.3f, 0.5f, 0.3f},   MeshShape::Capsule, kDark},
    };
    // clang-format on
    GameObject* torso = Limb(torsoShape.name, torsoShape, &model->transform(), nullptr);
    Rigidbody* torsoBody = torso->GetComponent<Rigidbody>();
    for (const LimbShape& l : limbs) Limbs(l, &model->transform(), torsoBody);
    for (size_t i = 0; i < course.jetpackColors.size(); ++i) {
        GameObject* pack = Make("Jetpack " + std::to_string(i + 1), &torso->transform());
        pack->transform().SetLocalPosition({0, 0.45f, -0.25f});
        pack->transform().SetLocalScale({0.8f, 0.35f, 0.9f});
        Mesh(pack, MeshShape::Cube, CourseColor(course.jetpackColors[i]));
        pack->SetActive(false);  // the chosen player's is shown by the race manager
        parts.jetpacks.push_back(&pack->transform());
    }
    for (float side : {-0.25f, 0.25f}) {
        GameObject* flame = Make(side < 0 ? "Flame L" : "Flame R", &torso->transform());
        flame->transform().SetLocalPosition({side, 0.35f, -0.95f});
        flame->transform().SetLocalScale({0.22f, 0.22f, 0.6f});
        Mesh(flame, MeshShape::Sphere, {1.0f, 0.58f, 0.35f, 1.0f}, true);
        parts.flames.push_back(flame->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
            ps.startColor = {1.0f, 148.0f / 255.0f, 90.0f / 255.0f, 1.0f};
            ps.loop = true;
            ps.playOnAwake = true;
        }));
    }
}

// Shown when the racer crashes.
// A ring of flames round the figure, not a ball over it, so the tumbling racer stays in sight.
GameObject* BuildExplosion(Transform* racer) {
    GameObject* explosion = Make("Explosion", racer);
    constexpr int kFlames = 8;
    for (int i = 0; i < kFlames; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kFlames;
        GameObject* flame = Make("Flame", &explosion->transform());
        flame->transform().SetLocalPosition({2.2f * std::cos(a), 2.2f * std::sin(a), -0.6f});
        flame->transform().SetLocalScale(glm::vec3(0.7f));
        Mesh(flame, MeshShape::Sphere, {1.0f, 0.45f, 0.1f, 1.0f}, true);
    }
    explosion->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
        ps.loop = false;
        ps.duration = 1.5f;
        ps.playOnAwake = true;
    });
    explosion->SetActive(false);
    return explosion;
}

// Above the racer's head, pointing at the shown checkpoint.
// A shaft and a head of two arms that meet at its tip: it points, it is not a bar.
Transform* BuildArrow(Transform* racer) {
    constexpr glm::vec4 kArrowColor{0.2f, 1.0f, 0.4f, 1.0f};
    GameObject* arrow = Make("Arrow", racer);
    arrow->transform().SetLocalPosition({0, 1.6f, 0.5f});
    // clang-format off
    const struct { const char* name; glm::vec3 at; float yaw; glm::vec3 size; } parts[] = {
        {"Shaft",     {0.0f,    0, 0.0f},  0.0f, {0.14f, 0.14f, 0.9f}},
        {"Head Left", {-0.22f,  0, 0.30f},  40.0f, {0.16f, 0.16f, 0.7f}},
        {"Head Right", {0.22f,  0, 0.30f}, -40.0f, {0.16f, 0.16f, 0.7f}},
    };
    // clang-format on
    for (const auto& part : parts) {
        GameObject* go = Make(part.name, &arrow->transform());
        go->transform().SetLocalPosition(part.at);
        go->transform().SetLocalEulerAngles({0, part.yaw, 0});
        go->transform().SetLocalScale(part.size);
        Mesh(go, MeshShape::Cube, kArrowColor, true);
    }
    return &arrow->transform();
}

}  // namespace app::race_parts
