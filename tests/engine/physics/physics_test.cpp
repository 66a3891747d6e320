#include <bullet/LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "test_world.h"

using namespace engine;

namespace {

// Records what physics tells its object, by the other side's tag.
class Recorder : public Component {
  public:
    std::vector<std::string> enters, exits, collisions;
    std::vector<Collision> hits;
    void OnTriggerEnter(Collider& other) override { enters.push_back(other.tag()); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.tag()); }
    void OnCollisionEnter(Collision& c) override {
        collisions.push_back(c.gameObject->tag());
        hits.push_back(c);
    }
};

// Flies straight along +z at a set speed, given again at every fixed step like a racer.
class Flyer : public Component {
  public:
    float speed = 30.0f;
    Rigidbody* rb = nullptr;
    void Start() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override { rb->SetVelocity({0, 0, speed}); }
};

GameObject* MakeBox(const char* name, const char* tag, glm::vec3 pos, glm::vec3 size,
                    bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(size);
        b.SetIsTrigger(trigger);
    });
    go->AddComponent<Recorder>();
    return go;
}

GameObject* MakeRacer(float speed, glm::vec3 pos = {0, 0, 0}) {
    GameObject* go = GameObject::Create("Racer");
    go->SetTag("Player");
    go->transform().SetPosition(pos);
    go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetRadius(0.5f);
        c.SetHeight(1.5f);
    });
    go->AddComponent<Rigidbody>([](Rigidbody& rb) {
        rb.SetUseGravity(false);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    });
    go->AddComponent<Flyer>([&](Flyer& f) { f.speed = speed; });
    go->AddComponent<Recorder>();
    return go;
}

}  // namespace

class PhysicsTest : public WorldTest {};

// A racer crossing a trigger gate reports one enter and one exit on both sides, however fast it
// goes and however thin the gate is.
TEST_F(PhysicsTest, TriggerEntersOncePerPassAtAnySpeed) {
    struct Case {
        float speed, thickness;
    };
    const Case cases[] = {{30, 0.5f},   {50, 0.5f}, {150, 0.5f},
                          {150, 0.05f}, {30, 4.0f}, {500, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " thickness " +
                     std::to_string(c.thickness));
        GameObject* gate = MakeBox("Gate", "Checkpoint", {0, 0, 20}, {20, 20, c.thickness}, true);
        GameObject* racer = MakeRacer(c.speed);
        ASSERT_TRUE(RunUntil([&] { return racer->transform().position().z > 45; }, 2000));
        RunFrames(3);
        auto* r = racer->GetComponent<Recorder>();
        auto* g = gate->GetComponent<Recorder>();
        EXPECT_EQ(r->enters, std::vector<std::string>{"Checkpoint"});
        EXPECT_EQ(r->exits, std::vector<std::string>{"Checkpoint"});
        EXPECT_EQ(g->enters, std::vector<std::string>{"Player"});
        EXPECT_EQ(g->exits, std::vector<std::string>{"Player"});
        EXPECT_TRUE(r->collisions.empty());
        Destroy(gate);
        Destroy(racer);
        RunFrames(1);
    }
}

// A thin wall stops the racer at every speed and both sides hear of it once, with the tag.
TEST_F(PhysicsTest, ThinWallStopsFastRacerAndReportsCollisionWithTag) {
    for (float speed : {30.0f, 50.0f, 150.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 20}, {20, 20, 0.5f}, false);
        GameObject* racer = MakeRacer(speed);
        RunFor(2.0);
        EXPECT_LT(racer->transform().position().z, 20.0f);
        EXPECT_GT(racer->transform().position().z, 18.0f);
        auto* r = racer->GetComponent<Recorder>();
        EXPECT_EQ(r->collisions, std::vector<std::string>{"Wall"});
        ASSERT_EQ(r->hits.size(), 1u);
        EXPECT_EQ(r->hits[0].collider, wall->GetComponent<Collider>());
        EXPECT_EQ(r->hits[0].rigidbody, nullptr);
        EXPECT_EQ(wall->GetComponent<Recorder>()->collisions, std::vector<std::string>{"Player"});
        EXPECT_EQ(wall->GetComponent<Recorder>()->hits.at(0).rigidbody,
                  racer->GetComponent<Rigidbody>());
        Destroy(wall);
        Destroy(racer);
        RunFrames(1);
    }
}

TEST_F(PhysicsTest, RaycastAndSphereCastWithAndWithoutTriggers) {
    GameObject* trigger = MakeBox("Trigger", "PositionTrigger", {0, 0, 10}, {4, 4, 1}, true);
    GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 20}, {4, 4, 1}, false);
    RunFrames(1);
    struct Case {
        const char* what;
        bool sphere;
        glm::vec3 origin;
        float length;
        bool hitTriggers;
        GameObject* expect;
        float distance;
        float normalZ = -1.0f;
    };
    const Case cases[] = {
        {"ray, triggers on", false, {0, 0, 0}, 100, true, trigger, 9.5f},
        {"ray, triggers off", false, {0, 0, 0}, 100, false, wall, 19.5f},
        {"ray, too short", false, {0, 0, 0}, 9, true, nullptr, 0},
        {"ray, past the trigger", false, {0, 0, 12}, 100, true, wall, 7.5f},
        {"ray from inside the trigger", false, {0, 0, 10}, 100, true, wall, 9.5f},
        {"ray, beside both", false, {3, 0, 0}, 100, true, nullptr, 0},
        {"sphere, triggers on", true, {0, 0, 0}, 100, true, trigger, 8.5f},
        {"sphere, triggers off", true, {0, 0, 0}, 100, false, wall, 18.5f},
        // Touches the wall's edge at x = 2: 0.866 short of the face.
        {"sphere grazes the edge", true, {2.5f, 0, 0}, 100, false, wall, 18.634f, -0.866f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got =
            c.sphere ? Physics::SphereCast(c.origin, 1.0f, {0, 0, 1}, hit, c.length, c.hitTriggers)
                     : Physics::Raycast(c.origin, {0, 0, 1}, hit, c.length, c.hitTriggers);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.gameObject(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        EXPECT_NEAR(hit.normal.z, c.normalZ, 0.02f);
    }
}

TEST_F(PhysicsTest, ZeroLengthQueriesWarnAndMiss) {
    MakeBox("Wall", "Wall", {0, 0, 0}, {4, 4, 4}, false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 0.0f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, 1.0f, {0, 0, 1}, hit, -1.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, GravityAndKinematicSwitches) {
    auto makeBall = [](glm::vec3 pos) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>();
        return go->AddComponent<Rigidbody>();
    };
    Rigidbody* falling = makeBall({0, 100, 0});
    Rigidbody* floating = makeBall({10, 100, 0});
    floating->SetUseGravity(false);
    Rigidbody* kinematic = makeBall({20, 100, 0});
    kinematic->SetIsKinematic(true);
    RunFor(1.0);
    // Free fall: about g/2 after one second.
    EXPECT_NEAR(falling->transform().position().y, 100 - 9.81f / 2, 0.3f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.1f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 100);
    EXPECT_FLOAT_EQ(kinematic->transform().position().y, 100);

    // A kinematic body follows its Transform; made dynamic it falls from there.
    kinematic->transform().SetPosition({20, 50, 0});
    RunFrames(2);
    EXPECT_FLOAT_EQ(kinematic->position().y, 50);
    kinematic->SetIsKinematic(false);
    floating->SetUseGravity(true);
    RunFor(1.0);
    EXPECT_LT(kinematic->transform().position().y, 46);
    EXPECT_LT(floating->transform().position().y, 96);
}

TEST_F(PhysicsTest, TransformAndBodyStayInStep) {
    GameObject* go = GameObject::Create("Body");
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    rb->SetVelocity({1, 0, 0});
    RunFor(1.0);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f);

    // Code moving the Transform moves the body; the velocity stays.
    go->transform().SetPosition({-10, 0, 0});
    RunFor(0.5);
    EXPECT_NEAR(rb->position().x, -9.5f, 1e-2f);

    // MoveRotation turns the body; the Transform shows it at once.
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rb->MoveRotation(turn);
    EXPECT_NEAR(glm::dot(go->transform().rotation(), turn), 1.0f, 1e-5f);
    RunFrames(2);
    EXPECT_NEAR(std::abs(glm::dot(rb->rotation(), turn)), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMoveSweepsThroughTriggers) {
    GameObject* gate = MakeBox("Gate", "Checkpoint", {0, 0, 5}, {10, 10, 0.2f}, true);
    GameObject* go = GameObject::Create("Mover");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    RunFrames(1);
    rb->MovePosition({0, 0, 10});
    RunFrames(3);
    EXPECT_FLOAT_EQ(go->transform().position().z, 10);
    EXPECT_EQ(gate->GetComponent<Recorder>()->enters.size(), 1u);
    EXPECT_EQ(gate->GetComponent<Recorder>()->exits.size(), 1u);
}

// Whatever way a collider goes, it is out of queries and triggers at once.
TEST_F(PhysicsTest, ColliderLeavesWorldAtOnce) {
    enum class Way { Destroy, Deactivate, DisableCollider, DestroyCollider };
    for (Way way : {Way::Destroy, Way::Deactivate, Way::DisableCollider, Way::DestroyCollider}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 10}, {4, 4, 1}, false);
        RunFrames(1);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        auto* box = wall->GetComponent<BoxCollider>();
        switch (way) {
            case Way::Destroy:
                Destroy(wall);
                break;
            case Way::Deactivate:
                wall->SetActive(false);
                break;
            case Way::DisableCollider:
                box->SetEnabled(false);
                break;
            case Way::DestroyCollider:
                Destroy(box);
                break;
        }
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        RunFrames(1);
        EXPECT_EQ(PhysicsWorld::Current().counts().statics, 0);
        if (way == Way::Deactivate) {
            wall->SetActive(true);
            EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        }
        if (way != Way::Destroy) Destroy(wall);
        RunFrames(1);
    }
}

// A hidden gate raises nothing; shown again it reports the next pass.
TEST_F(PhysicsTest, DestroyedRacerLeavesAndHiddenGateIsSilent) {
    GameObject* gate = MakeBox("Gate", "Checkpoint", {0, 0, 10}, {10, 10, 0.5f}, true);
    gate->SetActive(false);
    GameObject* racer = MakeRacer(50);
    RunFor(0.5);
    EXPECT_TRUE(racer->GetComponent<Recorder>()->enters.empty());
    EXPECT_EQ(PhysicsWorld::Current().counts().bodies, 1);

    Destroy(racer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 40}, {0, 0, -1}, 100));
    RunFrames(1);
    EXPECT_EQ(PhysicsWorld::Current().counts().bodies, 0);
    gate->SetActive(true);
    GameObject* second = MakeRacer(50);
    RunFor(0.5);
    EXPECT_EQ(second->GetComponent<Recorder>()->enters.size(), 1u);
}

TEST_F(PhysicsTest, BodyWithoutColliderWarnsAndStillFalls) {
    GameObject* go = GameObject::Create("Bare");
    go->transform().SetPosition({0, 10, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    RunFor(0.5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no collider"));
    EXPECT_LT(rb->position().y, 10);
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));
}

// A few limbs hang from a fixed anchor: the joints keep them together while gravity pulls, and
// they go when the limb is deactivated.
TEST_F(PhysicsTest, JointsHoldARagdollChain) {
    GameObject* root = GameObject::Create("Pelvis");
    root->transform().SetPosition({0, 10, 0});
    root->AddComponent<CapsuleCollider>();
    root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    Rigidbody* parent = root->GetComponent<Rigidbody>();
    GameObject* last = root;
    std::vector<GameObject*> limbs;
    for (int i = 1; i <= 2; ++i) {
        GameObject* limb = GameObject::Create("Limb");
        limb->transform().SetParent(&root->transform());
        limb->transform().SetPosition({0, 10.0f - 2.0f * static_cast<float>(i), 0});
        limb->AddComponent<CapsuleCollider>();
        limb->AddComponent<Rigidbody>();
        limb->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.SetConnectedBody(parent);
            j.SetAnchor({0, 1, 0});
        });
        parent = limb->GetComponent<Rigidbody>();
        last = limb;
        limbs.push_back(limb);
    }
    // Push the chain sideways and let it swing.
    last->GetComponent<Rigidbody>()->AddForce({200, 0, 0}, ForceMode::Impulse);
    RunFor(3.0);
    EXPECT_EQ(PhysicsWorld::Current().counts().links, 2);
    const glm::vec3 a = root->transform().position();
    const glm::vec3 b = limbs[0]->transform().position();
    const glm::vec3 c = limbs[1]->transform().position();
    EXPECT_NEAR(glm::distance(a, b), 2.0f, 0.1f);
    EXPECT_NEAR(glm::distance(b, c), 2.0f, 0.1f);
    EXPECT_FLOAT_EQ(a.y, 10.0f);

    limbs[0]->SetActive(false);
    EXPECT_EQ(PhysicsWorld::Current().counts().links, 0);
    limbs[0]->SetActive(true);
    EXPECT_EQ(PhysicsWorld::Current().counts().links, 2);
}

TEST_F(PhysicsTest, FallingBodyLandsOnGroundAndBothHearOfIt) {
    GameObject* ground = MakeBox("Ground", "Ground", {0, 0, 0}, {20, 1, 20}, false);
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag("Ball");
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* rec = ball->AddComponent<Recorder>();
    RunFor(3.0);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.05f);  // resting on top: 0.5 + radius 0.5
    EXPECT_EQ(rec->collisions, std::vector<std::string>{"Ground"});
    EXPECT_EQ(ground->GetComponent<Recorder>()->collisions, std::vector<std::string>{"Ball"});
    ASSERT_EQ(rec->hits.size(), 1u);
    EXPECT_GT(rec->hits[0].contacts.at(0).normal.y, 0.9f);
    EXPECT_GT(rec->hits[0].relativeVelocity.y, -11.0f);
}

// Colliders on children move with the body above them; a child with its own body stays apart.
TEST_F(PhysicsTest, ChildCollidersJoinTheParentBody) {
    GameObject* root = GameObject::Create("Craft");
    auto* rb = root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    GameObject* wing = GameObject::Create("Wing");
    wing->transform().SetParent(&root->transform());
    wing->transform().SetLocalPosition({3, 0, 0});
    auto* wingBox = wing->AddComponent<BoxCollider>();
    RunFrames(1);
    // A trigger joining later, off the body's centre.
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->SetTag("Sensor");
    sensor->transform().SetParent(&root->transform());
    sensor->transform().SetLocalPosition({-3, 0, 0});
    sensor->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetIsTrigger(true); });
    EXPECT_EQ(wingBox->attachedRigidbody(), rb);
    EXPECT_EQ(sensor->GetComponent<Collider>()->attachedRigidbody(), rb);

    rb->SetVelocity({0, 0, 2});
    RunFor(1.0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, wingBox);
    EXPECT_EQ(hit.rigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({-3, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), sensor);
    EXPECT_FALSE(Physics::Raycast({-3, 10, 2}, {0, -1, 0}, hit, 100, false));

    // Without the body the colliders stay where they are as static geometry.
    rb->SetEnabled(false);
    EXPECT_EQ(wingBox->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({3, 10, 2}, {0, -1, 0}));
    EXPECT_EQ(PhysicsWorld::Current().counts().statics, 1);
}

// The finish glide: a body made kinematic and tweened to its end point passes the gates on its way
// and arrives exactly there.
TEST_F(PhysicsTest, TweenedKinematicBodyArrivesAndPassesTriggers) {
    GameObject* gate = MakeBox("Gate", "PositionTrigger", {0, 0, 5}, {10, 10, 0.2f}, true);
    GameObject* racer = MakeRacer(0);
    auto* rb = racer->GetComponent<Rigidbody>();
    RunFrames(1);
    rb->SetIsKinematic(true);
    Tweens::Move(*rb, {0, 0, 10}, 2.0f);
    Tweens::Rotate(*rb, {0, 90, 0}, 2.0f);
    RunFor(2.2);
    EXPECT_NEAR(glm::distance(racer->transform().position(), glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(racer->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(gate->GetComponent<Recorder>()->enters, std::vector<std::string>{"Player"});
}

// A racer looking ahead from inside its own capsule sees what is in front, not itself.
TEST_F(PhysicsTest, RayFromInsideOwnColliderSeesAhead) {
    GameObject* racer = MakeRacer(0);
    MakeBox("Finish", "FinishLine", {0, 0, 10}, {10, 10, 1}, false);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({3, 0, 0});
    ball->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(2); });
    RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(racer->transform().position(), {0, 0, 1}, hit, 25));
    EXPECT_EQ(hit.gameObject()->tag(), "FinishLine");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 25));
    EXPECT_EQ(hit.gameObject()->tag(), "FinishLine");
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 25));  // from inside the ball
    EXPECT_EQ(hit.gameObject()->tag(), "FinishLine");
}

// A limb whose partner is destroyed drops its link instead of pinning itself to the world.
TEST_F(PhysicsTest, JointWithDestroyedPartnerLetsGo) {
    GameObject* upper = GameObject::Create("Upper");
    upper->AddComponent<SphereCollider>();
    auto* upperBody = upper->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* lower = GameObject::Create("Lower");
    lower->transform().SetPosition({0, -2, 0});
    lower->AddComponent<SphereCollider>();
    lower->AddComponent<Rigidbody>();
    auto* joint = lower->AddComponent<HingeJoint>([&](HingeJoint& j) {
        j.SetConnectedBody(upperBody);
        j.SetLimits(-45, 45);
    });
    RunFor(0.5);
    EXPECT_TRUE(joint->IsLinked());
    EXPECT_NEAR(lower->transform().position().y, -2.0f, 0.05f);
    Destroy(upper);
    RunFor(1.0);
    EXPECT_FALSE(joint->IsLinked());
    EXPECT_LT(lower->transform().position().y, -5.0f);  // falls freely
}

// The crash switch of a character: limbs with their own bodies and joints under a main body.
// Ragdoll on: limb colliders on, limb bodies falling, the main body kinematic without colliders;
// off: the reverse. Switching back and forth keeps every part consistent.
TEST_F(PhysicsTest, RagdollSwitchesBackAndForth) {
    GameObject* root = GameObject::Create("Runner");
    root->transform().SetPosition({0, 10, 0});
    auto* mainCollider = root->AddComponent<CapsuleCollider>();
    auto* mainBody = root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    std::vector<GameObject*> limbs;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* limb = GameObject::Create("Arm");
        limb->transform().SetParent(&root->transform());
        limb->transform().SetLocalPosition({x, 0, 0});
        limb->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.3f); });
        limb->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        limb->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.SetConnectedBody(mainBody);
            j.SetAnchor({-x * 0.5f, 0, 0});
        });
        limb->GetComponent<Collider>()->SetEnabled(false);
        limbs.push_back(limb);
    }
    auto toggle = [&](bool on) {
        for (Collider* c : root->GetComponentsInChildren<Collider>())
            if (!c->isTrigger()) c->SetEnabled(on);
        for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>()) {
            rb->SetIsKinematic(!on);
            rb->SetUseGravity(true);
        }
        for (Collider* c : root->GetComponents<Collider>()) c->SetEnabled(!on);
        mainBody->SetIsKinematic(on);
    };
    RunFrames(5);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toggle(true);
        RunFor(1.0);
        EXPECT_TRUE(mainBody->isKinematic());
        EXPECT_FALSE(mainCollider->enabled());
        EXPECT_EQ(PhysicsWorld::Current().counts().links, 2);
        for (GameObject* limb : limbs) {
            EXPECT_TRUE(limb->GetComponent<Collider>()->InWorld());
            EXPECT_FALSE(limb->GetComponent<Rigidbody>()->isKinematic());
            // Hanging from the main body: below it, still near it.
            EXPECT_LT(limb->transform().position().y, 9.9f);
            EXPECT_LT(glm::distance(limb->transform().position(), root->transform().position()),
                      1.5f);
        }
        toggle(false);
        RunFrames(2);
        EXPECT_FALSE(mainBody->isKinematic());
        EXPECT_TRUE(mainCollider->InWorld());
        EXPECT_EQ(mainCollider->attachedRigidbody(), mainBody);
        for (GameObject* limb : limbs) {
            EXPECT_FALSE(limb->GetComponent<Collider>()->InWorld());
            EXPECT_TRUE(limb->GetComponent<Rigidbody>()->isKinematic());
        }
        // Put the runner back up for the next crash.
        mainBody->SetVelocity({0, 0, 0});
        mainBody->SetUseGravity(false);
        mainBody->SetPosition({0, 10, 0});
        mainBody->SetRotation(glm::quat(1, 0, 0, 0));
        for (GameObject* limb : limbs)
            limb->transform().SetLocalPosition({limb == limbs[0] ? -1.0f : 1.0f, 0, 0});
        RunFrames(2);
    }
}

TEST_F(WorldTest, CylinderColliderHasFlatEndsWhereACapsuleIsRounded) {
    // Two towers 20 units tall and 8 wide; a ray grazes each just inside its top rim.
    auto tower = [](const char* name, float x, bool cylinder) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition({x, 10, 0});
        go->transform().SetLocalScale({8, 10, 8});
        if (cylinder)
            go->AddComponent<CylinderCollider>();
        else
            go->AddComponent<CapsuleCollider>();
        return go;
    };
    tower("Cylinder", 0, true);
    tower("Capsule", 50, false);
    RunFrames(2);
    RaycastHit hit;
    for (float x : {0.0f, 50.0f}) {
        const glm::vec3 from(x + 3.5f, 19.5f, -20);
        const bool hits = Physics::Raycast(from, {0, 0, 1}, hit, 40.0f);
        EXPECT_EQ(hits, x == 0.0f)
            << (x == 0.0f ? "cylinder corner is solid" : "capsule corner is open");
    }
    EXPECT_FALSE(Physics::Raycast({4.5f, 10, -20}, {0, 0, 1}, 40.0f)) << "outside the radius";
    EXPECT_TRUE(Physics::Raycast({3.9f, 1, -20}, {0, 0, 1}, 40.0f)) << "its foot";
}

namespace {
// Runs a change at one fixed step, from inside the frame like any game script.
class Script : public Component {
  public:
    std::function<void()> action;
    int atStep = 2;
    int steps = 0;
    void FixedUpdate() override {
        if (++steps == atStep && action) action();
    }
};

void RunAtStep(GameObject* host, int step, std::function<void()> action) {
    host->AddComponent<Script>([&](Script& s) {
        s.atStep = step;
        s.action = std::move(action);
    });
}

// Physics-library allocations made while it lives: shapes, native objects and broadphase
// entries all come from its allocator.
class PhysicsAllocations {
  public:
    PhysicsAllocations() {
        count_ = 0;
        btAlignedAllocSetCustom(&Alloc, &Free);
    }
    ~PhysicsAllocations() { btAlignedAllocSetCustom(nullptr, nullptr); }
    int count() const { return count_; }

  private:
    static void* Alloc(size_t n) {
        ++count_;
        return std::malloc(n);
    }
    static void Free(void* p) { std::free(p); }
    static inline int count_ = 0;
};
}  // namespace

// Static colliders are refreshed only when their Transform changes; every way a script moves one
// (its own pose, a parent's, a new parent) still reaches the simulation in the same step.
TEST_F(PhysicsTest, StaticColliderMovedByScriptFollowsItsTransform) {
    clock().SetFrameSeconds(0.02);  // one fixed step per frame
    struct Case {
        const char* name;
        glm::vec3 rayFrom, rayDir;  // the ray that must hit the wall once it moved
        bool leavesOldPlace;
        std::function<void(GameObject& wall, GameObject& holder)> move;
    };
    const Case cases[] = {
        {"own position",
         {20, 0, 0},
         {0, 0, 1},
         true,
         [](GameObject& wall, GameObject&) {
             wall.transform().SetPosition({20, 0, 10});
         }},
        {"parent position",
         {20, 0, 0},
         {0, 0, 1},
         true,
         [](GameObject&, GameObject& holder) {
             holder.transform().SetPosition({20, 0, 0});
         }},
        {"parent turned",
         {0, 0, 0},
         {1, 0, 0},
         true,
         [](GameObject&, GameObject& holder) {
             holder.transform().SetRotation(
                 glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
         }},
        {"new parent",
         {-20, 0, 0},
         {0, 0, 1},
         true,
         [](GameObject& wall, GameObject&) {
             GameObject* other = GameObject::Create("Other");
             other->transform().SetPosition({-20, 0, 0});
             wall.transform().SetParent(&other->transform(), false);
         }},
        {"moved and put back",
         {0, 0, 0},
         {0, 0, 1},
         false,
         [](GameObject& wall, GameObject&) {
             wall.transform().SetPosition({50, 0, 50});
             wall.transform().SetPosition({0, 0, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GameObject::Create("Course");
        GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 10}, {4, 4, 1}, false);
        wall->transform().SetParent(&holder->transform());
        // A few steps at rest first: the wall is then one of the statics the step leaves alone.
        RunAtStep(holder, 4, [&] { c.move(*wall, *holder); });
        RunFrames(3);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        RunFrames(2);
        EXPECT_TRUE(Physics::Raycast(c.rayFrom, c.rayDir, hit));
        EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        if (c.leavesOldPlace) {
            EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30));
        }
        Destroy(holder);
        Destroy(wall);
        RunFrames(1);
    }
}

// A trigger a script moves onto a body at rest reports the enter, and the exit when it moves off.
TEST_F(PhysicsTest, TriggerMovedOntoRestingBodyEntersAndExits) {
    clock().SetFrameSeconds(0.02);  // one fixed step per frame
    GameObject* racer = MakeRacer(0);
    GameObject* gate = MakeBox("Gate", "Checkpoint", {0, 0, 50}, {4, 4, 4}, true);
    RunAtStep(gate, 3, [&] { gate->transform().SetPosition({0, 0, 0}); });
    RunAtStep(racer, 6, [&] { gate->transform().SetPosition({0, 0, -50}); });
    RunFrames(4);
    auto* seen = racer->GetComponent<Recorder>();
    EXPECT_EQ(seen->enters, std::vector<std::string>{"Checkpoint"});
    EXPECT_EQ(gate->GetComponent<Recorder>()->enters, std::vector<std::string>{"Player"});
    EXPECT_TRUE(seen->exits.empty());
    RunFrames(3);
    EXPECT_EQ(seen->exits, std::vector<std::string>{"Checkpoint"});
}

// A collider switched off and on comes back with its shape and native object: the return
// allocates nothing in the physics library, and it still blocks and reports as before.
TEST_F(PhysicsTest, ColliderComingBackReusesItsShape) {
    GameObject* gate = MakeBox("Gate", "Checkpoint", {0, 0, 10}, {10, 10, 0.5f}, true);
    GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 30}, {4, 4, 1}, false);
    RunFrames(1);
    gate->SetActive(false);
    wall->SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, true));
    {
        PhysicsAllocations made;
        gate->SetActive(true);
        wall->SetActive(true);
        EXPECT_EQ(made.count(), 0);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, true));
    EXPECT_EQ(hit.collider, gate->GetComponent<BoxCollider>());
    GameObject* racer = MakeRacer(30);
    RunFor(1.5);
    auto* seen = racer->GetComponent<Recorder>();
    EXPECT_EQ(seen->enters, std::vector<std::string>{"Checkpoint"});
    EXPECT_EQ(seen->collisions, std::vector<std::string>{"Wall"});
    EXPECT_LT(racer->transform().position().z, 30.0f);
}

// What changed while a collider was off is what comes back: a new size or scale makes a new
// shape; a collider destroyed while off leaves nothing behind.
TEST_F(PhysicsTest, ColliderChangedWhileOffComesBackChanged) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
    };
    const Case cases[] = {
        {"size",
         [](GameObject& w) {
             w.GetComponent<BoxCollider>()->SetSize({12, 4, 1});
         }},
        {"scale",
         [](GameObject& w) {
             w.transform().SetLocalScale({3, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = MakeBox("Wall", "Wall", {0, 0, 10}, {4, 4, 1}, false);
        RunFrames(1);
        EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {0, 0, 1}));
        wall->SetActive(false);
        c.change(*wall);
        RunFrames(1);
        wall->SetActive(true);
        EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}));
        wall->SetActive(false);
        Destroy(wall);
        RunFrames(1);
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    }
}

// Two fast racers flying at each other from far apart meet instead of passing through: each
// keeps its continuous collision once the other comes within reach.
TEST_F(PhysicsTest, FastRacersHeadOnMeet) {
    for (float speed : {50.0f, 150.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        GameObject* a = MakeRacer(speed, {0, 0, 0});
        GameObject* b = MakeRacer(-speed, {0, 0, 60});
        RunFor(1.0);
        EXPECT_LT(a->transform().position().z, b->transform().position().z);
        EXPECT_EQ(a->GetComponent<Recorder>()->collisions, std::vector<std::string>{"Player"});
        EXPECT_EQ(b->GetComponent<Recorder>()->collisions, std::vector<std::string>{"Player"});
        Destroy(a);
        Destroy(b);
        RunFrames(1);
    }
}
