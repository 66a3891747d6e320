/*
 * Exercises animator parameters and particle playback through their public interface. The tests
 * build objects with GameObject::Create and AddComponent, call the component directly and read its
 * state back. AddComponent can take a setup callback, whose fields are in place before activation,
 * so playOnAwake already counts when AddComponent returns. Time passes just where RunFor is
 * called; the other checks see the effect of a call at once.
 */
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "test_world.h"

using namespace engine;

TEST_F(WorldTest, AnimatorKeepsParametersTriggersAndRootMotion) {
    auto* anim = GameObject::Create("Character")->AddComponent<Animator>();
    static const int kShow = Animator::StringToHash("Show");
    EXPECT_EQ(kShow, Animator::StringToHash("Show"));
    EXPECT_NE(kShow, Animator::StringToHash("Hide"));

    std::vector<int> raised;
    anim->triggerSet.Add([&](int id) { raised.push_back(id); });
    anim->SetBool("Stand", true);
    anim->SetTrigger(kShow);
    EXPECT_TRUE(anim->GetBool("Stand"));
    EXPECT_FALSE(anim->GetBool("Unknown"));
    EXPECT_TRUE(anim->IsTriggerSet("Show"));
    EXPECT_TRUE(anim->ConsumeTrigger(kShow));
    // Consuming clears the trigger, so a second consume of the same id finds nothing.
    EXPECT_FALSE(anim->ConsumeTrigger(kShow));

    anim->SetTrigger("Hide");
    anim->ResetTrigger("Hide");
    EXPECT_FALSE(anim->IsTriggerSet("Hide"));

    // Disabled: values are kept, nothing is raised.
    anim->SetEnabled(false);
    anim->SetTrigger("Hide");
    anim->applyRootMotion = true;
    EXPECT_TRUE(anim->IsTriggerSet("Hide"));
    // The count goes up with each SetTrigger and is not lowered by ResetTrigger: once while
    // enabled, once while disabled, makes 2.
    EXPECT_EQ(anim->TriggerCount("Hide"), 2);
    EXPECT_EQ(raised, (std::vector<int>{kShow, Animator::StringToHash("Hide")}));
    EXPECT_TRUE(anim->applyRootMotion);
}

TEST_F(WorldTest, ParticleSystemsPlayWithChildrenAndStopAfterTheirDuration) {
    GameObject* confetti = GameObject::Create("Confetti");
    auto* root = confetti->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 1.0f;
    });
    GameObject* child = GameObject::Create("Sparks");
    child->transform().SetParent(&confetti->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();  // loops
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->transform().SetParent(&confetti->transform());
    auto* off = hidden->AddComponent<ParticleSystem>();
    // Inactive before Play, so the play that spreads from the root must pass this child by.
    hidden->SetActive(false);

    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    root->startColor = {0, 1, 1, 1};

    // Exactly the root's duration of 1 s: the root ends by itself, while its looping child carries
    // on.
    RunFor(1.0);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    RunFor(10.0);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(root->startColor, glm::vec4(0, 1, 1, 1));

    // The root has already ended, yet Stop must still reach the children.
    root->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    sparks->Play(false);
    child->SetActive(false);  // deactivation ends the effect
    EXPECT_FALSE(sparks->isPlaying());
}

TEST_F(WorldTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    auto* go = GameObject::Create("Flame");
    auto* flame = go->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = true; });
    EXPECT_TRUE(flame->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(flame->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(flame->isPlaying());
    auto* idle = GameObject::Create("Idle")->AddComponent<ParticleSystem>();
    EXPECT_FALSE(idle->isPlaying());
}
