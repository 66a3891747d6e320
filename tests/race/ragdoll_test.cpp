#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "race/ragdoll_controller.h"
#include "test_world.h"

using namespace engine;

namespace {

// Hears the contacts of the object it sits on.
class ContactRecorder final : public Component {
  public:
    void OnCollisionEnter(Collision& c) override { hits.push_back(c.gameObject->name()); }
    std::vector<std::string> hits;
};

// A figure in the air over the ground: a main body with its capsule, an animator on its model,
// two jointed limbs with their own bodies, a trigger on a limb that starts disabled, one that
// starts enabled, and a limb on an inactive child that the switch must leave alone.
class RagdollTest : public WorldTest {
  protected:
    RagdollTest() {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({100, 2, 100}); });

        root = GameObject::Create("Figure");
        root->transform().SetPosition({0, 6, 0});
        mainCollider = root->AddComponent<CapsuleCollider>();
        mainBody = root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        rootHears = root->AddComponent<ContactRecorder>();
        GameObject* model = Child("Model", root, {0, 0, 0});
        anim = model->AddComponent<Animator>();
        torso = Limb("Torso", model, {0, 0, 0}, nullptr);
        arm = Limb("Arm", model, {0.8f, 0.2f, 0}, torso->GetComponent<Rigidbody>());
        offTrigger = Child("Sensor Off", arm, {0, 0, 0})->AddComponent<SphereCollider>();
        offTrigger->SetIsTrigger(true);
        offTrigger->SetEnabled(false);
        onTrigger = Child("Sensor On", torso, {0, 0, 0})->AddComponent<SphereCollider>();
        onTrigger->SetIsTrigger(true);
        hidden = Limb("Spare", model, {0, -0.8f, 0}, torso->GetComponent<Rigidbody>());
        hidden->SetActive(false);
        ragdoll = root->AddComponent<RagdollController>();
        RunFrames(2);
    }

    static GameObject* Child(const std::string& name, GameObject* parent, glm::vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(at);
        return go;
    }
    GameObject* Limb(const std::string& name, GameObject* parent, glm::vec3 at, Rigidbody* to) {
        GameObject* go = Child(name, parent, at);
        go->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.3f); });
        go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        if (to)
            go->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
                j.SetConnectedBody(to);
                j.SetAnchor(-at * 0.5f);
            });
        go->AddComponent<ContactRecorder>();
        return go;
    }

    GameObject* root = nullptr;
    CapsuleCollider* mainCollider = nullptr;
    Rigidbody* mainBody = nullptr;
    ContactRecorder* rootHears = nullptr;
    Animator* anim = nullptr;
    GameObject* torso = nullptr;
    GameObject* arm = nullptr;
    GameObject* hidden = nullptr;
    SphereCollider* offTrigger = nullptr;
    SphereCollider* onTrigger = nullptr;
    RagdollController* ragdoll = nullptr;
};

struct Expected {
    bool ragdoll;
    bool mainColliderOn, mainKinematic, limbCollidersOn, limbsKinematic, animatorOn;
    bool offTriggerOn;  // the trigger that started disabled
};

}  // namespace

// The switch over the object and its active children, both ways and back again: the first frame
// puts the figure in its animated state, and a trigger that was enabled stays so throughout.
TEST_F(RagdollTest, SwitchSetsCollidersBodiesAndAnimatorBothWays) {
    EXPECT_EQ(ragdoll->m_Rigidbody.Get(), mainBody);
    EXPECT_EQ(ragdoll->Anim.Get(), anim);
    const Expected table[] = {
        // ragdoll main-col main-kin limb-col limb-kin anim  off-trigger
        {false, true, false, false, true, true, false},  // as the first frame left it
        {true, false, true, true, false, false, true},
        {false, true, false, false, true, true, true},  // a trigger once on stays on
        {true, false, true, true, false, false, true},
    };
    bool first = true;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.ragdoll ? "ragdoll" : "animated");
        if (!first) ragdoll->ToggleRagdoll(e.ragdoll);
        first = false;
        RunFrames(1);
        EXPECT_EQ(mainCollider->enabled(), e.mainColliderOn);
        EXPECT_EQ(mainBody->isKinematic(), e.mainKinematic);
        EXPECT_TRUE(mainBody->useGravity());
        for (GameObject* limb : {torso, arm}) {
            EXPECT_EQ(limb->GetComponent<Collider>()->enabled(), e.limbCollidersOn) << limb->name();
            EXPECT_EQ(limb->GetComponent<Rigidbody>()->isKinematic(), e.limbsKinematic);
            // In the world only as a ragdoll.
            EXPECT_EQ(limb->GetComponent<Rigidbody>()->enabled(), e.ragdoll);
        }
        EXPECT_EQ(anim->enabled(), e.animatorOn);
        EXPECT_EQ(offTrigger->enabled(), e.offTriggerOn);
        EXPECT_TRUE(onTrigger->enabled());
        // The inactive child is not part of the figure.
        EXPECT_TRUE(hidden->GetComponent<Collider>()->enabled());
        EXPECT_TRUE(hidden->GetComponent<Rigidbody>()->isKinematic());
    }
}

// The limbs fall to the ground on their own bodies; what they touch is heard by the limbs, never
// by the figure's root. Switched off, every limb is back in its rest pose under the model.
TEST_F(RagdollTest, LimbsFallAndTouchAsThemselvesAndComeBackToRest) {
    const glm::vec3 armRest = arm->transform().localPosition();
    const glm::quat armTurn = arm->transform().localRotation();
    const glm::vec3 waitsAt = root->transform().position();
    mainBody->SetVelocity({4, 0, 0});
    ragdoll->ToggleRagdoll(true);
    RunFor(3.0);
    EXPECT_LT(torso->transform().position().y, 1.0f) << "the torso lies on the ground";
    EXPECT_GT(torso->transform().position().x, 1.0f) << "thrown on the way the body went";
    EXPECT_EQ(root->transform().position(), waitsAt) << "the main body waits";
    EXPECT_NE(torso->GetComponent<ContactRecorder>()->hits.size(), 0u);
    EXPECT_TRUE(rootHears->hits.empty());
    EXPECT_LT(glm::distance(arm->transform().position(), torso->transform().position()), 1.5f)
        << "the joint holds the arm to the torso";

    ragdoll->ToggleRagdoll(false);
    RunFrames(2);
    EXPECT_EQ(arm->transform().localPosition(), armRest);
    EXPECT_EQ(arm->transform().localRotation(), armTurn);
    EXPECT_EQ(torso->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(torso->transform().position(), root->transform().position()), 0.0f,
                1e-4f);
    // Back as the figure moves: the limbs follow the flying body without lagging.
    mainBody->SetVelocity({0, 0, 30});
    RunFor(0.5);
    EXPECT_NEAR(glm::distance(arm->transform().localPosition(), armRest), 0.0f, 1e-5f);
    EXPECT_GT(root->transform().position().z, 10.0f);
}

// A figure without a body or an animator still switches what it has, with a warning each.
TEST_F(WorldTest, RagdollWithoutBodyOrAnimatorWarnsAndSwitchesTheRest) {
    GameObject* go = GameObject::Create("Bare");
    GameObject* limb = GameObject::Create("Limb");
    limb->transform().SetParent(&go->transform(), false);
    auto* c = limb->AddComponent<SphereCollider>();
    auto* rb = limb->AddComponent<Rigidbody>();
    auto* ragdoll = go->AddComponent<RagdollController>();
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no body"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no animator"));
    EXPECT_FALSE(c->enabled());
    ragdoll->ToggleRagdoll(true);
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(rb->isKinematic());
}
