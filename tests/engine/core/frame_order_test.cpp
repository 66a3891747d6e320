// The order of one frame's stages, and what a frame that owes more fixed steps than the cap does.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "ui_fixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_marks;
bool g_recording = false;

void Mark(const char* what) {
    if (g_recording) g_marks.emplace_back(what);
}

class Stages : public Component, public PointerHandler {
  public:
    void FixedUpdate() override { Mark("FixedUpdate"); }
    void Update() override { Mark("Update"); }
    void LateUpdate() override { Mark("LateUpdate"); }
    void OnTriggerEnter(Collider&) override { Mark("OnTriggerEnter"); }
    void OnPointerClick(PointerEventData&) override { Mark("pointer input"); }
};

class Doomed : public Component {
  public:
    void OnDestroy() override { Mark("destroy"); }
};

Routine NextFrameThenEndOfFrame() {
    co_await NextFrame();
    Mark("routine");
    co_await EndOfFrame();
    Mark("end-of-frame routine");
}

class FrameOrderTest : public UiTest {
  protected:
    FrameOrderTest() {
        g_marks.clear();
        g_recording = false;
    }
};

}  // namespace

// Each stage leaves a mark in the one frame where everything happens; the order is the one
// World::Tick states.
TEST_F(FrameOrderTest, OneFrameRunsItsStagesInOrder) {
    clock().SetFrameSeconds(0.021);  // one fixed step in every frame
    SceneManager::Register("Next", [] { Mark("scene builder"); });
    SceneManager::activeSceneChanged().Add([](Scene, Scene) { Mark("activeSceneChanged"); });
    SceneManager::sceneLoaded().Add([](Scene, LoadSceneMode) { Mark("sceneLoaded"); });

    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "Panel", {0, 0, 100, 100});
    panel->AddComponent<Image>();
    Stages* stages = panel->AddComponent<Stages>();
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Doomed>();
    RunFrames(1);

    // Everything below lands in the next frame.
    events().Click({10, 10});
    GameObject* gate = GameObject::Create("Gate");
    gate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
    gate->AddComponent<Stages>();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetUseGravity(false); });
    stages->StartCoroutine(NextFrameThenEndOfFrame());
    stages->Invoke(
        "Now", [] { Mark("delayed call"); }, 0.0f);
    bool tweened = false;
    Tweens::To(
        stages, [] { return 0.0f; },
        [&tweened](float) {
            if (!tweened) Mark("tween");
            tweened = true;
        },
        1.0f, 10.0f);
    Destroy(doomed);
    SceneManager::LoadScene("Next");

    g_recording = true;
    world().Tick();
    g_recording = false;

    // The gate's Stages is the second FixedUpdate/Update/LateUpdate in each list.
    EXPECT_THAT(g_marks,
                ElementsAre("pointer input", "FixedUpdate", "FixedUpdate", "OnTriggerEnter",
                            "Update", "Update", "routine", "delayed call", "tween", "LateUpdate",
                            "LateUpdate", "end-of-frame routine", "destroy", "scene builder",
                            "activeSceneChanged", "sceneLoaded"));
}

namespace {
class StepCounter : public Component {
  public:
    int fixedSteps = 0;
    double updateDelta = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override { updateDelta = Time::deltaTime(); }
};
}  // namespace

// A frame runs every fixed step it owes up to the cap. Past the cap the owed time is dropped from
// physics and from the frame's game time alike (the game slows down), and the next frame owes no
// burst of catch-up steps.
TEST_F(FrameOrderTest, FixedStepsRunUpToTheCapAndTheGameSlowsBeyondIt) {
    static_assert(World::kMaxFixedStepsPerFrame == 20);
    struct Case {
        float timeScale;
        double frameSeconds;
        int steps;
        double gameSeconds;  // the frame's deltaTime as Update sees it
    };
    const Case cases[] = {
        {1, 0.2, 10, 0.2},   // within the cap: every step runs
        {2, 0.2, 20, 0.4},   // exactly the cap
        {3, 0.3, 20, 0.4},   // 45 owed: 20 run, the rest is dropped
        {4, 0.25, 20, 0.4},  // 50 owed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", " << c.frameSeconds);
        World fresh;
        auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
        fresh.virtualClock()->SetFrameSeconds(0);
        fresh.Tick();  // Start, with no time owed
        fresh.virtualClock()->SetFrameSeconds(c.frameSeconds);
        fresh.time().timeScale = c.timeScale;
        fresh.Tick();
        EXPECT_EQ(counter->fixedSteps, c.steps);
        EXPECT_NEAR(counter->updateDelta, c.gameSeconds, 1e-6);
        EXPECT_NEAR(fresh.time().time, c.gameSeconds, 1e-6);
        EXPECT_LT(fresh.time().time - fresh.time().fixedTime, fresh.time().fixedDeltaTime);

        // An ordinary frame afterwards runs one step, not the dropped ones.
        fresh.time().timeScale = 1;
        fresh.virtualClock()->SetFrameSeconds(0.02);
        counter->fixedSteps = 0;
        fresh.Tick();
        EXPECT_EQ(counter->fixedSteps, 1);
    }
}
