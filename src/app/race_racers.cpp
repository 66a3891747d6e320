#include "app/race_racers.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "app/race_scene.h"
#include "app/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "kilnworks/game_manager.h"
#include "race/ai.h"
#include "race/player.h"
#include "race/ragdoll_controller.h"

namespace app {

using namespace parts;
using namespace engine;

namespace {

void Place(GameObject* go, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
}

MeshRenderer* Mesh(GameObject* go, MeshShape shape, glm::vec4 color, bool emissive = false) {
    return go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
        m.emissive = emissive;
    });
}

// One part of the ragdoll: its own body (kinematic while the figure is animated), a collider
// that is off until the crash, and a joint to the torso at `anchor` (its own space). The mesh is on
// a child, so that the collider keeps its own size.
struct LimbShape {
    const char* name;
    glm::vec3 at;
    float mass;
    float radius;
    float length;  // 0: a sphere; otherwise a capsule along z, end to end
    glm::vec3 anchor;
    glm::vec3 meshScale;
    MeshShape mesh;
    glm::vec4 color;
};

GameObject* Limb(const LimbShape& l, Transform* parent, Rigidbody* torso) {
    GameObject* go = Make(l.name, parent);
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

// The visible model, first among the racer's children: the flight banks it. The figure lies
// along its flight (head forward) and is made of ragdoll limbs round the torso, which also carries
// the jet packs and the flames.
void BuildPlayerModel(const CourseData& course, Transform* racer, PlayerParts& parts) {
    GameObject* model = Make("Model", racer);
    model->AddComponent<Animator>([](Animator& a) { a.SetBool("Stand", false); });
    const glm::vec4 kSuit =
        SuitColor(ZelvikGames::Kilnworks::GameManager::Instance().CurrentPlayer);
    constexpr glm::vec4 kDark{0.1f, 0.12f, 0.18f, 1.0f};
    GameObject* torso = Limb(
        {"Torso", {0, 0, 0}, 30.0f, 0.35f, 1.2f, {}, {0.7f, 0.8f, 0.6f}, MeshShape::Capsule, kSuit},
        &model->transform(), nullptr);
    Rigidbody* torsoBody = torso->GetComponent<Rigidbody>();
    const LimbShape limbs[] = {
        {"Head",
         {0, 0.15f, 0.85f},
         5.0f,
         0.27f,
         0,
         {0, 0, -0.3f},
         glm::vec3(0.55f),
         MeshShape::Sphere,
         kDark},
        {"Arm L",
         {-0.5f, 0, 0.1f},
         4.0f,
         0.12f,
         0.8f,
         {0, 0, 0.35f},
         {0.24f, 0.4f, 0.24f},
         MeshShape::Capsule,
         kSuit},
        {"Arm R",
         {0.5f, 0, 0.1f},
         4.0f,
         0.12f,
         0.8f,
         {0, 0, 0.35f},
         {0.24f, 0.4f, 0.24f},
         MeshShape::Capsule,
         kSuit},
        {"Leg L",
         {-0.18f, 0, -0.95f},
         8.0f,
         0.15f,
         1.0f,
         {0, 0, 0.45f},
         {0.3f, 0.5f, 0.3f},
         MeshShape::Capsule,
         kDark},
        {"Leg R",
         {0.18f, 0, -0.95f},
         8.0f,
         0.15f,
         1.0f,
         {0, 0, 0.45f},
         {0.3f, 0.5f, 0.3f},
         MeshShape::Capsule,
         kDark},
    };
    for (const LimbShape& l : limbs) Limb(l, &model->transform(), torsoBody);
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

}  // namespace

PlayerParts BuildPlayer(const CourseData& course) {
    PlayerParts parts;
    GameObject* go = Make("Player");
    go->SetTag("Player");
    parts.root = go;
    Place(go, CourseVec3(course.spawn.position), CourseVec3(course.spawn.rotation));
    go->AddComponent<Rigidbody>([](Rigidbody& rb) {
        rb.SetMass(80.0f);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    });
    go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetRadius(0.5f);
        c.SetHeight(1.9f);
        c.SetDirection(CapsuleCollider::Direction::Z);
    });
    BuildPlayerModel(course, &go->transform(), parts);
    go->AddComponent<RagdollController>();
    GameObject* explosion = BuildExplosion(&go->transform());
    Transform* arrow = BuildArrow(&go->transform());

    go->AddComponent<Player>([&](Player& p) {
        p.Data.SkyrunnerName = course.player.name;
        p.Data.TeamName = course.player.team;
        p.ExplosionParticles = explosion;
        p.Arrow = arrow;
        // The jet pack that the race manager shows for the selected player.
        const int chosen = ZelvikGames::Kilnworks::GameManager::Instance().CurrentPlayer - 1;
        if (chosen >= 0 && chosen < static_cast<int>(parts.jetpacks.size()))
            p.Jetpack = &parts.jetpacks[static_cast<size_t>(chosen)]->gameObject();
    });
    return parts;
}

GameObject* BuildRival(const CourseRival& r, int index, Transform* pathsRoot) {
    GameObject* pathGo = Make("Rival Path " + std::to_string(index + 1), pathsRoot);
    std::vector<glm::vec3> points;
    for (const auto& p : r.path) points.push_back(CourseVec3(p));
    auto* path = pathGo->AddComponent<SplinePath>([&](SplinePath& sp) { sp.SetPoints(points); });

    GameObject* go = Make(r.name.empty() ? "Rival " + std::to_string(index + 1) : r.name);
    if (!points.empty()) go->transform().SetPosition(points.front());
    GameObject* model = Make("Model", &go->transform());
    model->AddComponent<Animator>([](Animator& a) { a.SetBool("Stand", false); });
    const glm::vec4 color = CourseColor(r.color, {0.8f, 0.3f, 0.3f, 1.0f});
    GameObject* body = Make("Body", &model->transform());
    body->transform().SetLocalEulerAngles({90, 0, 0});
    body->transform().SetLocalScale({0.7f, 0.8f, 0.6f});
    Mesh(body, MeshShape::Capsule, color);
    GameObject* pack = Make("Jetpack", &model->transform());
    pack->transform().SetLocalPosition({0, 0.45f, -0.25f});
    pack->transform().SetLocalScale({0.8f, 0.35f, 0.9f});
    Mesh(pack, MeshShape::Cube, color * 0.6f + glm::vec4(0, 0, 0, 0.4f));
    GameObject* flame = Make("Flame", &model->transform());
    flame->transform().SetLocalPosition({0, 0.35f, -0.95f});
    flame->transform().SetLocalScale({0.3f, 0.3f, 0.6f});
    Mesh(flame, MeshShape::Sphere, {1.0f, 0.58f, 0.35f, 1.0f}, true);

    go->AddComponent<SplineFollower>([&](SplineFollower& f) {
        f.SetPath(path);
        f.SetSpeed(r.startSpeed);
    });
    go->AddComponent<AI>([&](AI& ai) {
        ai.Data.SkyrunnerName = r.name;
        ai.Data.TeamName = r.team;
        ai.AI_Difficulty = r.difficulty == "Difficult" ? AI::AI_Type::Difficult : AI::AI_Type::Easy;
    });
    return go;
}

}  // namespace app
