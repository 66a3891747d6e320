/*
 * Assembles the racers of the race scene from course data. The player is a physics body: a
 * rigidbody and capsule on the root, with the ragdoll figure, explosion and arrow as children. A
 * rival gets no body or collider here; a spline follower is given its path and start speed. The
 * player's jet packs and flames go back to the caller in PlayerParts, which the scene passes on to
 * the flight controls and the race manager.
 */
#include "app/race_racers.h"

#include <string>
#include <vector>

#include "app/race_parts.h"
#include "app/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kilnworks/game_manager.h"
#include "race/ai.h"
#include "race/player.h"
#include "race/ragdoll_controller.h"

namespace app {

using namespace parts;
using namespace race_parts;
using namespace engine;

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
    // Fills parts.jetpacks, which the Player set-up below reads, and must come before the
    // explosion and arrow so that the model stays the racer's first child.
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
        // Pilots count from 1: with three packs, pilot 3 takes index 2, while pilot 0 or 4 fails
        // the test and leaves Jetpack unset.
        if (chosen >= 0 && chosen < static_cast<int>(parts.jetpacks.size()))
            p.Jetpack = &parts.jetpacks[static_cast<size_t>(chosen)]->gameObject();
    });
    return parts;
}

// The index is zero-based and serves only for names, so index 0 gives "Rival Path 1". The path
// object sits under pathsRoot, apart from the rival, so moving the rival doesn't move its path.
GameObject* BuildRival(const CourseRival& r, int index, Transform* pathsRoot) {
    GameObject* pathGo = Make("Rival Path " + std::to_string(index + 1), pathsRoot);
    std::vector<glm::vec3> points;
    for (const auto& p : r.path) points.push_back(CourseVec3(p));
    auto* path = pathGo->AddComponent<SplinePath>([&](SplinePath& sp) { sp.SetPoints(points); });

    GameObject* go = Make(r.name.empty() ? "Rival " + std::to_string(index + 1) : r.name);
    // front() on an empty vector is undefined, so a rival without path points keeps its default
    // position.
    if (!points.empty()) go->transform().SetPosition(points.front());
    GameObject* model = Make("Model", &go->transform());
    model->AddComponent<Animator>([](Animator& a) { a.SetBool("Stand", false); });
    const glm::vec4 color = CourseColor(r.color, {0.8f, 0.3f, 0.3f, 1.0f});
    GameObject* body = Make("Body", &model->transform());
    // Tips the upright capsule along z, the direction of flight.
    body->transform().SetLocalEulerAngles({90, 0, 0});
    body->transform().SetLocalScale({0.7f, 0.8f, 0.6f});
    Mesh(body, MeshShape::Capsule, color);
    GameObject* pack = Make("Jetpack", &model->transform());
    pack->transform().SetLocalPosition({0, 0.45f, -0.25f});
    pack->transform().SetLocalScale({0.8f, 0.35f, 0.9f});
    // Darkens the rival's colour to 60 % yet keeps an opaque one opaque: alpha 1 becomes 0.6 + 0.4
    // = 1.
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
        // The match is exact; an empty or differently spelled difficulty gives Easy.
        ai.AI_Difficulty = r.difficulty == "Difficult" ? AI::AI_Type::Difficult : AI::AI_Type::Easy;
    });
    return go;
}

}  // namespace app
