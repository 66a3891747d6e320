// The course world: scenery, rings, position gates, the finish and the podium.
#include <string>
#include <vector>

#include "app/race_parts.h"
#include "app/scene_parts.h"
#include "engine/physics/collider.h"

namespace app::race_parts {

using namespace parts;
using namespace engine;

namespace {

constexpr glm::vec4 kRingColor{1.0f, 0.78f, 0.1f, 1.0f};
constexpr glm::vec4 kFinalRingColor{0.2f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 kGateColor{1.0f, 0.85f, 0.2f, 1.0f};

// The match is exact and case-sensitive. "Cube", an empty name and an unknown one such as
// "cylinder" all end at the last line as a cube, so a typing slip in the course data changes the
// shape and raises no error.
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
    // Switches on the same shape value the mesh was built from, so the two stay in step. Cube,
    // Plane and Ring share the default box; a new shape gets a box too until it has its own case.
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

// Returns the rings' transforms in course order, one per entry, so an index in the result is the
// index in course.checkpoints. An empty list gives an empty result and no final ring.
std::vector<Transform*> BuildCheckpoints(const CourseData& course, Transform* root) {
    std::vector<Transform*> out;
    const size_t n = course.checkpoints.size();
    for (size_t i = 0; i < n; ++i) {
        const CourseRing& ring = course.checkpoints[i];
        // With five rings, i = 4 is final because 4 + 1 == 5, and the others are named 1 to 4. A
        // lone ring is the final one.
        const bool final = i + 1 == n;
        GameObject* go =
            Make(final ? "Final Checkpoint" : "Checkpoint " + std::to_string(i + 1), root);
        go->SetTag(final ? "FinalCheckpoint" : "Checkpoint");
        Place(go, CourseVec3(ring.position), CourseVec3(ring.rotation));
        go->AddComponent<BoxCollider>([&](BoxCollider& c) {
            c.SetIsTrigger(true);
            // The trigger is narrower than the ring drawn around it: a ring of size 20 gets a box
            // 16 wide, 16 high and 3 deep.
            c.SetSize({ring.size * 0.8f, ring.size * 0.8f, 3.0f});
        });
        // The visible ring is a child so that its scale stays off the parent. Scaling the
        // checkpoint itself would also scale the trigger box, whose size is already given in full.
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
        // Counts named gates as well, so an unnamed gate after one named gate becomes "Position
        // Gate 2".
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
        // World height 0 expressed in the gate's own space, which holds while the gate is upright.
        // A gate at y = 60 gives -60, so a post's centre sits at local -15, which is 45 above the
        // ground whatever the gate's height.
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
    // The ground has no parent, unlike the obstacles, so moving or hiding the course root leaves
    // it as it is.
    Block(course.ground, nullptr);
    for (const CourseBlock& b : course.obstacles) Block(b, root);
}

std::vector<Transform*> BuildEndPoints(const CourseData& course) {
    GameObject* endRoot = Make("End Points");
    std::vector<Transform*> endpts;
    for (size_t i = 0; i < course.endPoints.size(); ++i) {
        GameObject* e = Make("End Point " + std::to_string(i + 1), &endRoot->transform());
        // A world position, unlike the local ones used for the gate posts. Order is kept, since
        // the confetti takes the first entry as its centre.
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
        // The offset runs along the world's x axis and ignores the podium's rotation: a base of
        // (0, 0, 100) puts the bursts at (-12, 6, 100) and (12, 6, 100).
        c->transform().SetPosition(base + glm::vec3(i == 0 ? -12.0f : 12.0f, 6.0f, 0.0f));
        confetti.push_back(c->AddComponent<ParticleSystem>([](ParticleSystem& ps) {
            ps.loop = false;
            ps.duration = 4.0f;
            ps.startColor = {1.0f, 0.3f, 0.7f, 1.0f};
        }));
    }
    return confetti;
}

}  // namespace

// Builds the objects in the scene and hands back plain pointers to the ones the race needs later;
// the result doesn't own them.
CourseParts BuildCourse(const CourseData& course) {
    CourseParts parts;
    GameObject* courseRoot = Make("Course");
    BuildWorld(course, &courseRoot->transform());
    GameObject* cpRoot = Make("Checkpoints");
    parts.checkpoints = BuildCheckpoints(course, &cpRoot->transform());
    GameObject* gateRoot = Make("Position Gates");
    BuildGates(course, &gateRoot->transform());
    // The finish is built like any scenery block, so its collider is not made a trigger here. The
    // name and tag are set afterwards and replace whatever name the course data gave it.
    GameObject* finish = Block(course.finishLine, nullptr);
    finish->SetName("FinishLine");
    finish->SetTag("FinishLine");
    parts.endpts = BuildEndPoints(course);
    // Must follow BuildEndPoints: with parts.endpts still empty, the bursts would be placed at the
    // finish line instead of the podium.
    parts.confetti = BuildConfetti(course, parts.endpts);
    return parts;
}

}  // namespace app::race_parts
