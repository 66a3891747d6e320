#include "app/race_scene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/refused_course.h"
#include "app/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_settings.h"
#include "race/ad_interval_manager.h"
#include "race/ai.h"
#include "race/course_data.h"
#include "race/info_button.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/ragdoll_controller.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "race/tw_check.h"

namespace app {
namespace {

using namespace parts;
using namespace engine;
using ZelvikGames::Kilnworks::KLW_GameController;
namespace Records = ZelvikInteractive::Kilnworks::Controllers;
using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;

constexpr glm::vec4 kRingColor{1.0f, 0.78f, 0.1f, 1.0f};
constexpr glm::vec4 kFinalRingColor{0.2f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 kGateColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kPanelColor{0.05f, 0.08f, 0.15f, 0.7f};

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

// "mm:ss" of a number of seconds, as the countdown shows it.
std::string Clock(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
    return buf;
}

MeshShape ShapeNamed(const std::string& name) {
    if (name == "Cylinder") return MeshShape::Cylinder;
    if (name == "Sphere") return MeshShape::Sphere;
    if (name == "Capsule") return MeshShape::Capsule;
    if (name == "Ring") return MeshShape::Ring;
    if (name == "Plane") return MeshShape::Plane;
    return MeshShape::Cube;
}

// A solid, untagged piece of scenery: its scale is its size, its collider follows the mesh.
GameObject* Block(const CourseBlock& b, Transform* parent) {
    GameObject* go = Make(b.name.empty() ? "Block" : b.name, parent);
    Place(go, CourseVec3(b.position), CourseVec3(b.rotation));
    go->transform().SetLocalScale(CourseVec3(b.size, glm::vec3(1.0f)));
    const MeshShape shape = ShapeNamed(b.shape);
    Mesh(go, shape, CourseColor(b.color, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f)));
    switch (shape) {
        case MeshShape::Cylinder:
            go->AddComponent<CylinderCollider>();
            break;
        case MeshShape::Capsule:
            go->AddComponent<CapsuleCollider>();
            break;
        case MeshShape::Sphere:
            go->AddComponent<SphereCollider>();
            break;
        default:
            go->AddComponent<BoxCollider>();
            break;
    }
    return go;
}

// --- UI ---------------------------------------------------------------------------------------

Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& caption) {
    GameObject* go = Panel(name, parent, anchor, pos, size, {0.15f, 0.4f, 0.85f, 0.9f});
    auto* button = go->AddComponent<Button>();
    auto* text = Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 40);
    RectTransform::Require(text->gameObject()).Stretch();
    return button;
}

OnScreenButton* HoldButton(const std::string& name, Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, const std::string& caption) {
    GameObject* go = Panel(name, parent, anchor, pos, {170, 170}, {1, 1, 1, 0.25f});
    auto* b = go->AddComponent<OnScreenButton>([&](OnScreenButton& ob) { ob.controlName = name; });
    Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}, caption, 34);
    return b;
}

// --- the racers -------------------------------------------------------------------------------

struct PlayerParts {
    GameObject* root = nullptr;
    std::vector<Transform*> jetpacks;
    std::vector<ParticleSystem*> flames;
};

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
    constexpr glm::vec4 kSuit{0.92f, 0.92f, 0.95f, 1.0f};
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
GameObject* BuildExplosion(Transform* racer) {
    GameObject* explosion = Make("Explosion", racer);
    explosion->transform().SetLocalScale(glm::vec3(3.0f));
    Mesh(explosion, MeshShape::Sphere, {1.0f, 0.45f, 0.1f, 1.0f}, true);
    explosion->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
        ps.loop = false;
        ps.duration = 1.5f;
        ps.playOnAwake = true;
    });
    explosion->SetActive(false);
    return explosion;
}

// Above the racer's head, pointing at the shown checkpoint.
Transform* BuildArrow(Transform* racer) {
    GameObject* arrow = Make("Arrow", racer);
    arrow->transform().SetLocalPosition({0, 1.6f, 0.5f});
    arrow->transform().SetLocalScale({0.15f, 0.15f, 1.0f});
    Mesh(arrow, MeshShape::Cube, {0.2f, 1.0f, 0.4f, 1.0f}, true);
    return &arrow->transform();
}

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

// --- the course -------------------------------------------------------------------------------

std::vector<Transform*> BuildCheckpoints(const CourseData& course, Transform* root) {
    std::vector<Transform*> out;
    const size_t n = course.checkpoints.size();
    for (size_t i = 0; i < n; ++i) {
        const CourseRing& ring = course.checkpoints[i];
        const bool final = i + 1 == n;
        GameObject* go =
            Make(final ? "Final Checkpoint" : "Checkpoint " + std::to_string(i + 1), root);
        go->SetTag(final ? "FinalCheckpoint" : "Checkpoint");
        Place(go, CourseVec3(ring.position), CourseVec3(ring.rotation));
        go->AddComponent<BoxCollider>([&](BoxCollider& c) {
            c.SetIsTrigger(true);
            c.SetSize({ring.size * 0.8f, ring.size * 0.8f, 3.0f});
        });
        GameObject* mesh = Make("Ring", &go->transform());
        mesh->transform().SetLocalScale({ring.size, ring.size, ring.size * 0.5f});
        Mesh(mesh, MeshShape::Ring, final ? kFinalRingColor : kRingColor, true);
        out.push_back(&go->transform());
    }
    return out;
}

void BuildGates(const CourseData& course, Transform* root) {
    int index = 0;
    for (const CourseBlock& g : course.gates) {
        ++index;
        GameObject* go =
            Make(g.name.empty() ? "Position Gate " + std::to_string(index) : g.name, root);
        go->SetTag("PositionTrigger");
        Place(go, CourseVec3(g.position), CourseVec3(g.rotation));
        const glm::vec3 size = CourseVec3(g.size, glm::vec3(100, 120, 4));
        go->AddComponent<BoxCollider>([&](BoxCollider& c) {
            c.SetIsTrigger(true);
            c.SetSize(size);
        });
        // Markers only: the volume itself is invisible and spans the whole course.
        const glm::vec4 color = CourseColor(g.color, kGateColor);
        const float ground = -CourseVec3(g.position).y;
        for (float side : {-1.0f, 1.0f}) {
            GameObject* post = Make("Gate Post", &go->transform());
            post->transform().SetLocalPosition({side * 22.0f, ground + 45.0f, 0});
            post->transform().SetLocalScale({1.5f, 45.0f, 1.5f});
            Mesh(post, MeshShape::Cylinder, color, true);
        }
        GameObject* banner = Make("Gate Banner", &go->transform());
        banner->transform().SetLocalPosition({0, ground + 88.0f, 0});
        banner->transform().SetLocalScale({45.0f, 3.0f, 0.5f});
        Mesh(banner, MeshShape::Cube, color, true);
    }
}

void BuildWorld(const CourseData& course, Transform* root) {
    GameObject* sun = Make("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({55, -35, 0});
    RenderSettings& rs = RenderSettings::Current();
    rs.skyColor = {0.55f, 0.74f, 0.95f};
    rs.fogColor = {0.80f, 0.78f, 0.74f};
    rs.fogStart = 220.0f;
    rs.fogEnd = 900.0f;
    Block(course.ground, nullptr);
    for (const CourseBlock& b : course.obstacles) Block(b, root);
}

// The kit reaches the level's controller by its tag. It is made first, so that it is set up
// (and the save record loaded) before the race objects wake; its fields are filled in once the
// parts it reaches are built.
KLW_GameController* BuildGameController() {
    GameObject* controller = Make("Game Controller");
    controller->SetTag(ZelvikGames::Kilnworks::GameManager::kGameControllerTag);
    return controller->AddComponent<KLW_GameController>();
}

// What the race manager takes from the course.
struct CourseParts {
    std::vector<Transform*> checkpoints;
    std::vector<Transform*> endpts;
    std::vector<ParticleSystem*> confetti;
};

std::vector<Transform*> BuildEndPoints(const CourseData& course) {
    GameObject* endRoot = Make("End Points");
    std::vector<Transform*> endpts;
    for (size_t i = 0; i < course.endPoints.size(); ++i) {
        GameObject* e = Make("End Point " + std::to_string(i + 1), &endRoot->transform());
        e->transform().SetPosition(CourseVec3(course.endPoints[i]));
        endpts.push_back(&e->transform());
    }
    return endpts;
}

// Two bursts either side of the first podium place (the finish line without one).
std::vector<ParticleSystem*> BuildConfetti(const CourseData& course,
                                           const std::vector<Transform*>& endpts) {
    std::vector<ParticleSystem*> confetti;
    for (int i = 0; i < 2; ++i) {
        GameObject* c = Make(i == 0 ? "Confetti 1" : "Confetti 2");
        const glm::vec3 base =
            endpts.empty() ? CourseVec3(course.finishLine.position) : endpts.front()->position();
        c->transform().SetPosition(base + glm::vec3(i == 0 ? -12.0f : 12.0f, 6.0f, 0.0f));
        confetti.push_back(c->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
            ps.loop = false;
            ps.duration = 4.0f;
            ps.startColor = {1.0f, 0.3f, 0.7f, 1.0f};
        }));
    }
    return confetti;
}

CourseParts BuildCourse(const CourseData& course) {
    CourseParts parts;
    GameObject* courseRoot = Make("Course");
    BuildWorld(course, &courseRoot->transform());
    GameObject* cpRoot = Make("Checkpoints");
    parts.checkpoints = BuildCheckpoints(course, &cpRoot->transform());
    GameObject* gateRoot = Make("Position Gates");
    BuildGates(course, &gateRoot->transform());
    GameObject* finish = Block(course.finishLine, nullptr);
    finish->SetName("FinishLine");
    finish->SetTag("FinishLine");
    parts.endpts = BuildEndPoints(course);
    parts.confetti = BuildConfetti(course, parts.endpts);
    return parts;
}

// The rivals, each with its path under one root.
struct Rivals {
    std::vector<Transform*> racers;
    GameObject* pathsRoot = nullptr;
};

Rivals BuildRivals(const CourseData& course) {
    Rivals rivals;
    rivals.pathsRoot = Make("Rival Paths");
    for (size_t i = 0; i < course.rivals.size(); ++i)
        rivals.racers.push_back(
            &BuildRival(course.rivals[i], static_cast<int>(i), &rivals.pathsRoot->transform())
                 ->transform());
    return rivals;
}

// The race flies with a virtual follow camera that the main camera takes its view from.
VirtualCamera* BuildCameras(GameObject* player) {
    GameObject* mainCam = Make("Main Camera");
    mainCam->SetTag("MainCamera");
    mainCam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.0f;
        c.farClipPlane = 1500.0f;
    });
    mainCam->AddComponent<CameraBrain>();
    GameObject* followGo = Make("Follow Camera");
    return followGo->AddComponent<VirtualCamera>([&](VirtualCamera& v) {
        v.SetFollow(player);
        v.followOffset = {0.0f, 2.2f, -7.5f};
        v.lens.fieldOfView = 60.0f;
        v.lens.farClipPlane = 1500.0f;
        v.damping = 0.12f;
    });
}

Transform* BuildCanvas() {
    GameObject* canvasGo = Make("Race UI");
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    return &canvasGo->transform();
}

// The race's texts and the boost bar.
struct Hud {
    Text* coins = nullptr;
    Text* speed = nullptr;
    Text* position = nullptr;
    Text* checkpoint = nullptr;
    Text* winPost = nullptr;
    Text* timer = nullptr;
    Image* boost = nullptr;
};

Hud BuildHud(Transform* ui, const CourseData& course, size_t racers) {
    Hud hud;
    hud.coins =
        Label("Coins Text", ui, {1, 1}, {-40, -30}, {360, 80}, "0", 48, Text::Alignment::Right);
    hud.speed =
        Label("Speed Text", ui, {0, 0}, {40, 240}, {300, 80}, "0", 56, Text::Alignment::Left);
    hud.position = Label("Position Text", ui, {0, 1}, {40, -30}, {300, 90},
                         "0/" + std::to_string(racers), 64, Text::Alignment::Left);
    hud.checkpoint =
        Label("Checkpoint Text", ui, {0, 1}, {40, -120}, {300, 70},
              "0/" + std::to_string(TheGameManager::kCheckpointTotal), 48, Text::Alignment::Left);
    hud.winPost =
        Label("Win Post Text", ui, {0.5f, 1}, {0, -30}, {900, 90}, "Finish in the top 3!", 56);
    hud.timer =
        Label("Timer Text", ui, {0.5f, 1}, {0, -120}, {300, 80}, Clock(course.countdown), 60);
    GameObject* barBack = Panel("Boost Bar", ui, {0, 0}, {40, 200}, {300, 30}, kPanelColor);
    GameObject* barFill = Make("NosFillBar", &barBack->transform());
    RectTransform::Require(*barFill).Stretch();
    hud.boost = barFill->AddComponent<Image>([](Image& i) {
        i.type = Image::Type::Filled;
        i.color = {0.1f, 0.9f, 1.0f, 1.0f};
        i.raycastTarget = false;
    });
    return hud;
}

// The standings table, hidden until the finish: one row per racer, four texts per row. It sits
// under the top texts, leaving the bottom of the screen to the level's end panels.
Transform* BuildStandings(Transform* ui, size_t racers) {
    constexpr float kRowPitch = 64.0f;
    GameObject* table = Make("PositionPlacements", ui);
    Rect(table, {0.5f, 1}, {0, -210}, {1100, 20.0f + kRowPitch * static_cast<float>(racers)});
    for (size_t r = 0; r < racers; ++r) {
        GameObject* row =
            Panel("Row " + std::to_string(r + 1), &table->transform(), {0.5f, 1},
                  {0, -10.0f - kRowPitch * static_cast<float>(r)}, {1100, 58}, kPanelColor);
        Transform* rt = &row->transform();
        Label("Place", rt, {0, 0.5f}, {20, 0}, {120, 56}, "", 36, Text::Alignment::Left);
        Label("Name", rt, {0, 0.5f}, {160, 0}, {380, 56}, "", 34, Text::Alignment::Left);
        Label("Team", rt, {0, 0.5f}, {560, 0}, {330, 56}, "", 32, Text::Alignment::Left);
        Label("Time", rt, {1, 0.5f}, {-20, 0}, {180, 56}, "", 34, Text::Alignment::Right);
    }
    table->SetActive(false);
    return &table->transform();
}

// The touch controls: the joystick and the hold buttons the flight reads by name.
GameObject* BuildControls(Transform* ui) {
    GameObject* controls = Make("Controls Panel", ui);
    RectTransform::Require(*controls).Stretch();
    // The kit shows the playing pilot's controls through their group.
    controls->AddComponent<CanvasGroup>();
    GameObject* stick = Panel("Move Joystick", &controls->transform(), {0, 0}, {60, 300},
                              {340, 340}, {1, 1, 1, 0.2f});
    stick->AddComponent<OnScreenJoystick>(
        [](OnScreenJoystick& j) { j.controlName = "Move Joystick"; });
    GameObject* knob =
        Panel("Knob", &stick->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}, {1, 1, 1, 0.5f});
    knob->GetComponent<Image>()->raycastTarget = false;
    stick->GetComponent<OnScreenJoystick>()->SetHandle(knob);
    HoldButton("Roll Left", &controls->transform(), {1, 0}, {-440, 60}, "<");
    HoldButton("Roll Right", &controls->transform(), {1, 0}, {-240, 60}, ">");
    HoldButton("Boost", &controls->transform(), {1, 0}, {-40, 260}, "Boost");
    HoldButton("Brake", &controls->transform(), {1, 0}, {-40, 60}, "Brake");
    return controls;
}

// --- the game kit's level flow ----------------------------------------------------------------

constexpr glm::vec4 kDialogColor{0.04f, 0.06f, 0.12f, 0.92f};
// The race pays one flat reward: its levels run with the kit's timer off.
constexpr int kLevelReward = 250;
constexpr float kWinPanelDelay = 5.0f;  // after the finish; the standings come at 3 s
constexpr float kLosePanelDelay = 2.0f;
constexpr const char* kBriefing = "Fly through the rings in order and beat the countdown!";
constexpr const char* kObjective = "Fly through every ring and cross the finish line";
// Reason 0 serves the countdown's end and a crash after the revive.
constexpr const char* kRaceOverReason = "Out of time, or crashed out.";

using Operation = void (KLW_GameController::*)();

// A button bound to one of the controller's operations; the binding ends with the controller.
Button* KitButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& caption, KLW_GameController* gc,
                  Operation op) {
    Button* b = MakeButton(name, parent, anchor, pos, size, caption);
    b->onClick.AddListener(gc, op);
    return b;
}

GameObject* Dialog(const std::string& name, Transform* ui, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    return Panel(name, ui, anchor, pos, size, kDialogColor);
}

// The pause button, under the revive offer and the end panels, which cover it.
void BuildPauseButton(Transform* ui, KLW_GameController* gc) {
    KitButton("Pause Button", ui, {1, 1}, {-40, -130}, {160, 90}, "II", gc,
              &KLW_GameController::PauseGame);
}

// The kit's pause screen, the one pause of the race: over the briefing, so that a pause taken
// there has its Resume in reach and gives the briefing back.
void BuildPauseScreen(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    GameObject* pause = Dialog("Pause Screen", ui, {0.5f, 0.5f}, {0, 0}, {760, 600});
    Transform* p = &pause->transform();
    Label("Title", p, {0.5f, 1}, {0, -30}, {600, 100}, "Paused", 72);
    const glm::vec2 size{440, 90};
    KitButton("Resume Button", p, {0.5f, 1}, {0, -150}, size, "Resume", gc,
              &KLW_GameController::ResumeGame);
    KitButton("Retry Button", p, {0.5f, 1}, {0, -260}, size, "Retry", gc,
              &KLW_GameController::LoadCurrentLevel);
    KitButton("Settings Button", p, {0.5f, 1}, {0, -370}, size, "Settings", gc,
              &KLW_GameController::OpenSettings);
    KitButton("Menu Button", p, {0.5f, 1}, {0, -480}, size, "Menu", gc,
              &KLW_GameController::LoadPreviousLevel);
    kit.PauseScreen = pause;
}

void BuildBriefing(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    GameObject* brief = Dialog("Level Brief", ui, {0.5f, 0.5f}, {0, 0}, {1200, 460});
    Transform* b = &brief->transform();
    Label("Title", b, {0.5f, 1}, {0, -30}, {1000, 90}, "Briefing", 64);
    kit.BriefingText = Label("Briefing Text", b, {0.5f, 0.5f}, {0, 20}, {1120, 180}, "", 38);
    KitButton("Start Button", b, {0.5f, 0}, {0, 40}, {420, 100}, "Start", gc,
              &KLW_GameController::HideLevelBrief);
    kit.LevelBrief = brief;
}

// An end panel along the bottom of the screen, under the standings: its title and a row of
// buttons.
GameObject* EndPanel(const std::string& name, const std::string& title, Transform* ui,
                     KLW_GameController* gc,
                     std::initializer_list<std::pair<const char*, Operation>> buttons) {
    GameObject* panel = Dialog(name, ui, {0.5f, 0}, {0, 20}, {1100, 180});
    Transform* p = &panel->transform();
    Label("Title", p, {0, 1}, {30, -10}, {520, 70}, title, 52, Text::Alignment::Left);
    float x = -370.0f;
    for (const auto& [caption, op] : buttons) {
        KitButton(std::string(caption) + " Button", p, {0.5f, 0}, {x, 15}, {340, 80}, caption, gc,
                  op);
        x += 370.0f;
    }
    return panel;
}

void BuildEndPanels(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    kit.LevelComplete = EndPanel("Level Complete", "Level Complete!", ui, gc,
                                 {{"Next", &KLW_GameController::LoadNextLevel},
                                  {"Retry", &KLW_GameController::LoadCurrentLevel},
                                  {"Menu", &KLW_GameController::LoadPreviousLevel}});
    kit.GameComplete = EndPanel("Game Complete", "All Levels Complete!", ui, gc,
                                {{"Menu", &KLW_GameController::LoadNextLevel},
                                 {"Retry", &KLW_GameController::LoadCurrentLevel}});
    GameObject* failed = EndPanel("Level Failed", "Level Failed", ui, gc,
                                  {{"Retry", &KLW_GameController::LoadCurrentLevel},
                                   {"Menu", &KLW_GameController::LoadPreviousLevel}});
    kit.LevelFailed = failed;
    // Shown with the failed panel once the reason is set.
    GameObject* reason =
        Panel("Reason Panel", &failed->transform(), {1, 1}, {-20, -10}, {560, 76}, kPanelColor);
    kit.ReasonIcon = Panel("Reason Icon", &reason->transform(), {0, 0.5f}, {10, 0}, {56, 56},
                           {1.0f, 0.45f, 0.1f, 1.0f})
                         ->GetComponent<Image>();
    kit.ReasonText = Label("Reason Text", &reason->transform(), {0, 0.5f}, {80, 0}, {470, 70}, "",
                           28, Text::Alignment::Left);
    kit.ReasonPanel = reason;

    // Over the top right of whichever end panel shows.
    GameObject* rewards = Panel("Rewards Panel", ui, {0.5f, 0}, {300, 120}, {460, 70}, kPanelColor);
    Label("Label", &rewards->transform(), {0, 0.5f}, {20, 0}, {280, 60}, "Coins earned", 34,
          Text::Alignment::Left);
    kit.RewardsText.push_back(Label("Coins Reward Text", &rewards->transform(), {1, 0.5f}, {-20, 0},
                                    {160, 60}, "0", 40, Text::Alignment::Right));
    kit.RewardsPanel = rewards;
}

void BuildKitHud(Transform* ui, Records::GamePlayUI& kit) {
    GameObject* timer = Make("Game Timer", ui);
    Rect(timer, {1, 1}, {-40, -230}, {240, 70});
    kit.TimerText =
        Label("Timer Text", &timer->transform(), {0.5f, 0.5f}, {0, 0}, {240, 70}, "00:00", 48);
    kit.GameTimer = timer;
    GameObject* objective = Panel("Objective", ui, {0.5f, 0}, {0, 20}, {900, 56}, kPanelColor);
    kit.ObjectiveText =
        Label("Objective Text", &objective->transform(), {0.5f, 0.5f}, {0, 0}, {880, 56}, "", 32);
}

// A level's spawn point, under a holder of its own that the level's set-up removes.
Transform* SpawnPoint(const std::string& holderName, const CourseData& course) {
    GameObject* holder = Make(holderName);
    GameObject* point = Make("Spawn Point", &holder->transform());
    Place(point, CourseVec3(course.spawn.position), CourseVec3(course.spawn.rotation));
    return &point->transform();
}

// One level on the course: an empty content holder, the course's start, one objective, the
// kit's timer off (the race counts down itself) and one flat reward.
Records::LevelData RaceLevel(const std::string& name, Transform* levelsRoot,
                             const CourseData& course) {
    Records::LevelData level;
    level.LevelName = name;
    level.LevelObject = Make(name, levelsRoot);
    level.LevelBrief = kBriefing;
    level.PrimaryPlayer.PlayerIndex = 0;
    level.PrimaryPlayer.SpawnPoint = SpawnPoint(name + " Spawn", course);
    Records::ObjectivesInfo objective;
    objective.Instruction = kObjective;
    level.Objectives.push_back(objective);
    level.EnableTimer = false;
    // The countdown as the level's time, with its seconds part in 1..60.
    const int total = std::max(1, static_cast<int>(course.countdown));
    level.Minutes = std::min(60, (total - 1) / 60);
    level.Seconds = std::clamp(total - level.Minutes * 60, 1, 60);
    level.EnableRewards = true;
    Records::RewardData coins;
    coins.RewardType = Records::CurrencyTypes::Coins;
    coins.RewardConditions.push_back({{0.0f, 100.0f}, kLevelReward});
    level.LevelRewards.push_back(coins);
    return level;
}

// The controller's scene data: panels, one player per selectable pilot (all fly the one racer,
// which shows the chosen pilot's jet pack), the playable levels on this course and the survival
// level, the delays and the scenes the end buttons go to.
void WireController(KLW_GameController* gc, const Records::GamePlayUI& kit,
                    const CourseData& course, GameObject* racer, GameObject* controls) {
    gc->Interface = kit;
    gc->PreviousScene = Scenes::MainMenu;
    gc->NextScene = Scenes::GamePlay;
    gc->EnableLoadingScreen = true;
    gc->ModeType = ZelvikInteractive::Kilnworks::Generic::GameMode::LevelMode;
    gc->StartLevel = 1;
    gc->EnableBriefing = true;
    gc->EnableSurvivalBriefing = true;
    gc->EnableReason = true;
    gc->Reasons.push_back({nullptr, kRaceOverReason});
    gc->GameWinDelay = kWinPanelDelay;
    gc->GameLooseDelay = kLosePanelDelay;
    const size_t pilots = std::max<size_t>(1, course.jetpackColors.size());
    for (size_t i = 0; i < pilots; ++i)
        gc->Players.push_back({racer, controls->GetComponent<CanvasGroup>()});
    GameObject* levels = Make("Levels");
    const int playable =
        std::max(1, ZelvikGames::Kilnworks::Settings::KLWSettings::GetPlayableLevels());
    for (int k = 1; k <= playable; ++k)
        gc->Levels.push_back(RaceLevel("Level " + std::to_string(k), &levels->transform(), course));
    gc->SurvivalLevel = RaceLevel("Survival", &levels->transform(), course);
}

// The revive offer after the first crash: it covers the whole screen (the pause button too) and
// offers a rewarded video, its button shown only while one is ready, or the loss.
void BuildRevive(Transform* ui, GameObject* racer) {
    GameObject* panel = Panel("Revive Panel", ui, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
    RectTransform::Require(*panel).Stretch();
    GameObject* box =
        Panel("Revive Box", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {760, 480}, kPanelColor);
    Label("Title", &box->transform(), {0.5f, 1}, {0, -30}, {700, 100}, "You crashed!", 72);
    Button* revive = MakeButton("Revive Button", &box->transform(), {0.5f, 0.5f}, {0, -10},
                                {560, 120}, "Watch a video to fly on");
    revive->gameObject().AddComponent<TWCheck>();
    Button* decline = MakeButton("Decline Button", &box->transform(), {0.5f, 0}, {0, 40},
                                 {360, 100}, "No thanks");
    decline->GetComponent<Image>()->color = {0.45f, 0.45f, 0.5f, 0.9f};
    // Built hidden: the button's check runs when the offer opens, not while the scene is built.
    panel->SetActive(false);
    racer->AddComponent<PlayerReviver>([&](PlayerReviver& r) {
        r.revivePanel = panel;
        r.reviveButton = revive;
        r.declineButton = decline;
    });
}

// The popup that announces the gameplay interstitial in its last seconds.
void BuildAdInterval(Transform* ui) {
    GameObject* popup = Panel("Ad Popup", ui, {0.5f, 1}, {0, -230}, {520, 110}, kPanelColor);
    Label("Caption", &popup->transform(), {0, 0.5f}, {30, 0}, {360, 100}, "Ad break in", 48,
          Text::Alignment::Left);
    Text* seconds = Label("Seconds", &popup->transform(), {1, 0.5f}, {-30, 0}, {110, 100}, "3", 64,
                          Text::Alignment::Right);
    popup->SetActive(false);
    Make("Ad Interval")->AddComponent<AdIntervalManager>([&](AdIntervalManager& m) {
        m.adPopup = popup;
        m.adTimerText = seconds;
    });
}

// The info button and the panel it fades in and out: how to fly.
void BuildInfo(Transform* ui) {
    GameObject* panel = Panel("Info Panel", ui, {0.5f, 0.5f}, {0, 0}, {900, 460}, kPanelColor);
    auto* group = panel->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.0f;
        g.interactable = g.blocksRaycasts = false;
    });
    const char* lines[] = {"Fly through the rings in order", "Stick or arrows: steer",
                           "Roll buttons or Q / E: roll", "Boost: Shift   Brake: Space",
                           "A crash costs the race: one revive per race"};
    float y = -40;
    for (const char* line : lines) {
        Label("Line", &panel->transform(), {0.5f, 1}, {0, y}, {860, 70}, line, 40);
        y -= 80;
    }
    GameObject* buttonGo =
        &MakeButton("Info Button", ui, {1, 1}, {-220, -130}, {110, 90}, "i")->gameObject();
    auto* info =
        buttonGo->AddComponent<Morrow::InfoButton>([&](Morrow::InfoButton& b) { b.panel = group; });
    buttonGo->GetComponent<Button>()->onClick.AddListener(info, &Morrow::InfoButton::ToggleButtons);
}

Timer* BuildTimer(const CourseData& course, Text* text) {
    return Make("Timer")->AddComponent<Timer>([&](Timer& t) {
        t.timeValue = course.countdown;
        t.timerText = text;
    });
}

// The flight on the player's racer, keyboard first (a device switches to the touch panel).
void AddFlight(const PlayerParts& player, const CourseData& course, VirtualCamera* follow,
               GameObject* controls) {
    player.root->AddComponent<InputManager>([&](InputManager& im) {
        im.MainCamera = follow;
        im.CurrentControls = InputManager::Controls::PC;
        im.ControlsPanel = controls;
        im.Velocity = course.player.velocity;
        im.TiltSpeed = course.player.tiltSpeed;
        im.Particles.assign(player.flames.begin(), player.flames.end());
    });
}

// The parts the race manager is wired to.
struct RaceParts {
    CourseParts course;
    PlayerParts player;
    Rivals rivals;
    std::vector<Transform*> racers;  // the player first
    Hud hud;
    Transform* standings = nullptr;
    Timer* timer = nullptr;
};

void BuildRaceManager(const CourseData& course, const RaceParts& p) {
    // Hidden outside race mode: the rivals and their paths, the place and the countdown.
    std::vector<GameObject*> raceOnly{p.rivals.pathsRoot};
    for (Transform* rival : p.rivals.racers) raceOnly.push_back(&rival->gameObject());
    raceOnly.insert(raceOnly.end(), {&p.hud.position->gameObject(), &p.timer->gameObject(),
                                     &p.hud.timer->gameObject()});

    GameObject* managerGo = Make("Race Manager");
    auto* gm = managerGo->AddComponent<TheGameManager>([&](TheGameManager& m) {
        // One gate record per gate, in the order racers meet them.
        m.P_Triggers.assign(course.gates.size(), PositionTriggers{});
        m.Checkpoints.assign(p.course.checkpoints.begin(), p.course.checkpoints.end());
        m.ThePlayer = p.player.root->GetComponent<Player>();
        m.Confetti1 = &p.course.confetti[0]->transform();
        m.Confetti2 = &p.course.confetti[1]->transform();
        m.Timer = &p.timer->transform();
        m.PositionPlacements = p.standings;
        m.Endpts.assign(p.course.endpts.begin(), p.course.endpts.end());
        m.Jetpacks.assign(p.player.jetpacks.begin(), p.player.jetpacks.end());
        m.Players.assign(p.racers.begin(), p.racers.end());
        m.CoinsText = p.hud.coins;
        m.SpeedText = p.hud.speed;
        m.PositionText = p.hud.position;
        m.CheckpointText = p.hud.checkpoint;
        m.WinPostText = p.hud.winPost;
        m.NosFillBar = p.hud.boost;
        m.RaceModeObj.assign(raceOnly.begin(), raceOnly.end());
    });
    p.timer->OnTimerEnd.Add(gm, &TheGameManager::OnTimerEnd);

    if (p.course.endpts.size() < p.racers.size())
        Log::Error("The course has " + std::to_string(p.course.endpts.size()) + " end points for " +
                   std::to_string(p.racers.size()) + " racers");
}

}  // namespace

void BuildRaceScene(const CourseData& course) {
    RaceParts p;
    KLW_GameController* gc = BuildGameController();
    p.course = BuildCourse(course);
    p.player = BuildPlayer(course);
    p.rivals = BuildRivals(course);
    p.racers = {&p.player.root->transform()};
    p.racers.insert(p.racers.end(), p.rivals.racers.begin(), p.rivals.racers.end());
    VirtualCamera* follow = BuildCameras(p.player.root);
    Transform* ui = BuildCanvas();
    p.hud = BuildHud(ui, course, p.racers.size());
    p.standings = BuildStandings(ui, p.racers.size());
    GameObject* controls = BuildControls(ui);
    Records::GamePlayUI kit;
    BuildKitHud(ui, kit);
    BuildInfo(ui);
    BuildAdInterval(ui);
    BuildPauseButton(ui, gc);
    BuildRevive(ui, p.player.root);
    BuildEndPanels(ui, gc, kit);
    BuildBriefing(ui, gc, kit);
    BuildPauseScreen(ui, gc, kit);
    p.timer = BuildTimer(course, p.hud.timer);
    AddFlight(p.player, course, follow, controls);
    BuildRaceManager(course, p);
    WireController(gc, kit, course, p.player.root, controls);
}

void RegisterRaceScene(std::string coursePath) {
    SceneManager::Register(kRaceScene, [coursePath] {
        std::vector<std::string> problems;
        if (auto course = LoadCourse(coursePath, &problems))
            BuildRaceScene(*course);
        else
            BuildRefusedCourse(coursePath, problems);
    });
}

}  // namespace app
