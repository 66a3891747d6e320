#include <gtest/gtest.h>

#include "test_world.h"
#include "tidewell/modules/gadsme/tw_gadsme.h"

namespace {

static_assert(engine::CallbackMaskOf<TW_Gadsme>() == 0);
static_assert(engine::CallbackMaskOf<TW_GadsmeInteraction>() == 0);

class GadsmeTest : public WorldTest {};

// The audio routine takes a turn every adDelay seconds of game time while the flag stays set and
// ends at the first wake-up that finds it cleared.
TEST_F(GadsmeTest, AudioRoutineWakesEveryDelayUntilTheFlagIsCleared) {
    engine::GameObject* go = world().CreateObject("Gadsme");
    TW_Gadsme* g = go->AddComponent<TW_Gadsme>();
    g->adDelay = 2.0f;
    engine::Coroutine c = g->StartCoroutine(g->AudioAds());
    RunFrames(1);
    EXPECT_TRUE(g->continuousAudio);
    RunFor(5.0);
    EXPECT_TRUE(c.IsRunning());
    g->continuousAudio = false;
    RunFor(0.9);
    EXPECT_TRUE(c.IsRunning());  // the wake-up at 6 s has not come yet
    RunFor(0.2);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(GadsmeTest, InitializeOnlyMarksAStartAndAnAbsentCameraIsIgnored) {
    engine::GameObject* go = world().CreateObject("Gadsme");
    TW_Gadsme* g = go->AddComponent<TW_Gadsme>();
    engine::Camera* cam = world().CreateObject("Camera")->AddComponent<engine::Camera>();
    g->UpdateCamera(cam);
    g->UpdateCamera(nullptr);
    EXPECT_EQ(g->gadsmeCamera, cam);
    g->isInitialized = true;
    g->Initialize(cam);
    EXPECT_FALSE(g->isInitializing);
    g->isInitialized = false;
    g->Initialize(nullptr);
    EXPECT_TRUE(g->isInitializing);
    EXPECT_EQ(go->AddComponent<TW_GadsmeInteraction>()->forwardToGadsme, true);
}

}  // namespace
