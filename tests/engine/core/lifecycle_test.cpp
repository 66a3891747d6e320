/*
 * Checks which callbacks a component gets, in what order, and at which moment relative to calls
 * such as AddComponent, SetActive and Destroy. A Probe writes each callback to the global g_calls,
 * and its hooks let a test act from inside Awake or Update. Tests set up objects, often clear the
 * log to drop the setup calls, run some frames and compare what is left. Later tests cover object
 * lookup, transform math, game time and application notifications on the same fixture.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "test_world.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_calls;

// Records every callback as "<label>.<callback>".
class Probe : public Component {
  public:
    // AddComponent runs Awake and OnEnable before it returns on an active object, so a label
    // assigned to its result misses those two. Set it in the init callback, or inside a scene
    // builder, when they must carry it.
    std::string label = "p";
    // Each hook runs after its callback has been noted, so the log shows the callback even if the
    // hook throws or destroys the object.
    std::function<void(Probe&)> onAwake, onStart, onUpdate;
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { g_calls.push_back(label + "." + what); }
};

// Overrides nothing per frame: must never sit in a frame list.
class Quiet : public Component {};

class LifecycleTest : public WorldTest {
  protected:
    // The log is global, so calls from the previous test would otherwise show up in this one.
    LifecycleTest() { g_calls.clear(); }
};

}  // namespace

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdatesAndFixedStepsFirst) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    EXPECT_THAT(g_calls, ElementsAre("p.Awake", "p.OnEnable"));
    g_calls.clear();
    RunFrames(2);  // 1/60 s frames: a 0.02 s fixed step falls in the second frame
    EXPECT_THAT(g_calls, ElementsAre("p.Start", "p.Update", "p.LateUpdate", "p.FixedUpdate",
                                     "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, InitSetsFieldsBeforeAwake) {
    std::string seen;
    GameObject::Create("A")->AddComponent<Probe>([&](Probe& p) {
        // Awake reads the label through the hook set in the same init callback; had Awake run
        // first, neither would be in place and seen would stay empty.
        p.label = "designed";
        p.onAwake = [&](Probe& self) { seen = self.label; };
    });
    EXPECT_EQ(seen, "designed");
}

TEST_F(LifecycleTest, BuilderHoldsAwakeUntilItReturnsThenRunsInCreationOrder) {
    SceneManager::Register("S", [] {
        auto* a = GameObject::Create("A");
        // The label is set after AddComponent returns and still shows in a.Awake, because the
        // builder holds Awake back.
        a->AddComponent<Probe>()->label = "a";
        auto* b = GameObject::Create("B");
        b->AddComponent<Probe>()->label = "b";
        g_calls.push_back("built");
    });
    SceneManager::LoadScene("S");
    RunFrames(1);
    // Guards the iterator range below. The same frame may go on to Start and Update, so just the
    // first five calls are compared.
    ASSERT_GE(g_calls.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 5),
                ElementsAre("built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeUntilActivated) {
    auto* go = GameObject::Create("A");
    // Deactivated before the component is added; otherwise Awake would run inside AddComponent.
    go->SetActive(false);
    go->AddComponent<Probe>();
    RunFrames(1);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    RunFrames(1);
    // Game time owed from the first frame gives this one a fixed step.
    EXPECT_THAT(g_calls, ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate",
                                     "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacksButEnableEvents) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    RunFrames(1);
    g_calls.clear();
    p->SetEnabled(false);
    RunFrames(3);
    // OnEnable comes from this call itself, as no frame runs before the check. The three disabled
    // frames add nothing to the log.
    p->SetEnabled(true);
    EXPECT_THAT(g_calls, ElementsAre("p.OnDisable", "p.OnEnable"));
    EXPECT_TRUE(p->enabled());
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Probe>()->label = "c";
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating the parent leaves the child's own flag set, which is why reactivating the
    // parent alone brings the child back.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, DestroyStopsCallbacksAtOnceAndRemovesAtFrameEnd) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    Handle<GameObject> handle(go);
    Handle<Probe> probe(p);
    RunFrames(1);
    g_calls.clear();
    // Handles and lookups must stop seeing the object from this call on, before any frame has run.
    Destroy(go);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.IsDestroyed());
    EXPECT_FALSE(probe);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    Destroy(go);  // twice: ignored
    // The first frame removes the object; the second shows that nothing is called on it again.
    RunFrames(2);
    EXPECT_THAT(g_calls, ElementsAre("p.OnDisable", "p.OnDestroy"));
    EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, CopyDestroyingItselfInAwakeNeverStartsOrUpdates) {
    GameObject::Create("A")->AddComponent<Probe>(
        [](Probe& p) { p.onAwake = [](Probe& self) { Destroy(&self.gameObject()); }; });
    RunFrames(3);
    // Destroyed before it was ever enabled, so there is no OnEnable and no matching OnDisable, but
    // OnDestroy still runs.
    EXPECT_THAT(g_calls, ElementsAre("p.Awake", "p.OnDestroy"));
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateStartNextFrame) {
    Probe* spawned = nullptr;
    GameObject::Create("Spawner")->AddComponent<Probe>([&](Probe& s) {
        s.label = "s";
        s.onUpdate = [&](Probe& self) {
            spawned =
                GameObject::Create("New")->AddComponent<Probe>([](Probe& n) { n.label = "n"; });
            // Drops the hook so that a single object is spawned; otherwise the second frame would
            // create another and add its calls.
            self.onUpdate = nullptr;
        };
    });
    RunFrames(1);
    // The new object gets Awake and OnEnable in the middle of the spawner's Update, but no
    // LateUpdate in that frame since it has not started.
    EXPECT_THAT(g_calls, ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake",
                                     "n.OnEnable", "s.LateUpdate"));
    g_calls.clear();
    RunFrames(1);
    // Start comes ahead of the fixed step, so the new object is ready before its first
    // FixedUpdate. Within each stage the older object goes first.
    EXPECT_THAT(g_calls, ElementsAre("n.Start", "s.FixedUpdate", "n.FixedUpdate", "s.Update",
                                     "n.Update", "s.LateUpdate", "n.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLaterComponentsAtOnce) {
    auto* victim =
        GameObject::Create("Victim")->AddComponent<Probe>([](Probe& p) { p.label = "v"; });
    auto* killer =
        GameObject::Create("Killer")->AddComponent<Probe>([](Probe& p) { p.label = "k"; });
    RunFrames(1);
    // Killer runs after the victim in Update; destroying it there must skip its LateUpdate.
    killer->onUpdate = [&](Probe&) { Destroy(&victim->gameObject()); };
    g_calls.clear();
    RunFrames(1);
    // The victim was created first, so its Update has already run when the killer acts. Its
    // OnDisable and OnDestroy wait until the end of the frame, after the killer's LateUpdate.
    EXPECT_THAT(g_calls, ElementsAre("v.FixedUpdate", "k.FixedUpdate", "v.Update", "k.Update",
                                     "k.LateUpdate", "v.OnDisable", "v.OnDestroy"));
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedWithObjectNameAndFrameGoesOn) {
    auto* thrower = GameObject::Create("Thrower")->AddComponent<Probe>();
    thrower->label = "t";
    thrower->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    GameObject::Create("Other")->AddComponent<Probe>()->label = "o";
    RunFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Thrower'"));
    EXPECT_TRUE(log.Contains("boom"));
    // The thrower was created first and throws in both frames, so each of these updates came after
    // an exception.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "o.Update"), 2);
}

TEST_F(LifecycleTest, OnlyOverridingComponentsAreInFrameLists) {
    static_assert(CallbackMaskOf<Quiet>() == 0);
    // Probe overrides Awake, Start and others too, but the mask holds just the three per-frame
    // callbacks.
    static_assert(CallbackMaskOf<Probe>() == (kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate));
}

TEST_F(LifecycleTest, FindSkipsInactiveUnlessAsked) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    child->SetTag("Player");
    child->AddComponent<Probe>()->label = "c";
    root->AddComponent<Probe>()->label = "r";
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    // The search begins with the object itself, so the root's own probe is found before the
    // child's.
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "r");
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    child->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // With the child inactive just the root's probe counts; passing true brings the total back to
    // two.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("Child");
    child->transform().SetPosition({10, 0, 5});
    // Re-parenting keeps the world position, so the local one is recomputed from the parent's
    // turned and shifted frame.
    child->transform().SetParent(&parent->transform());
    EXPECT_NEAR(glm::length(child->transform().position() - glm::vec3(10, 0, 5)), 0, 1e-4);
    // Forward of the parent (yaw 90) is +X; the child sits 5 units along world +Z: local -X.
    EXPECT_NEAR(child->transform().localPosition().x, -5, 1e-4);
    EXPECT_NEAR(glm::length(parent->transform().forward() - glm::vec3(1, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(parent->transform().eulerAngles().y, 90, 1e-3);
    // The child keeps world yaw 0 under a parent at 90, so its local yaw is -90, reported as 270.
    EXPECT_NEAR(child->transform().localEulerAngles().y, 270, 1e-3);
    // The parent stands at (10, 0, 0), so the target lies straight along -Z.
    parent->transform().LookAt({10, 0, -10});
    EXPECT_NEAR(glm::length(parent->transform().forward() - glm::vec3(0, 0, -1)), 0, 1e-4);
}

TEST_F(LifecycleTest, EulerAnglesRoundTrip) {
    auto* go = GameObject::Create("A");
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-30, 200, 5), glm::vec3(80, 0, 0)}) {
        go->transform().SetEulerAngles(e);
        const glm::quat q = go->transform().rotation();
        go->transform().SetEulerAngles(go->transform().eulerAngles());
        // Compares rotations, not angles, because different angle triples can describe one
        // rotation. The absolute value is needed because q and -q are the same rotation, with a
        // dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(q, go->transform().rotation())), 1.0f, 1e-5);
    }
}

TEST_F(LifecycleTest, TimeScaleStretchesGameTimeOnly) {
    Time::SetTimeScale(0.5f);
    // Sixty frames of 1/60 s make 1 s of unscaled time and, at scale 0.5, 0.5 s of game time.
    RunFrames(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    const auto before = Time::Now();
    // Moves the clock by an hour without running a frame; Now must follow it directly.
    clock().Advance(3600);
    EXPECT_NEAR(std::chrono::duration<double>(Time::Now() - before).count(), 3600, 1e-3);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveComponents) {
    struct App : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* a = GameObject::Create("A")->AddComponent<App>();
    int quitting = 0;
    world().quitting().Add([&] { ++quitting; });
    world().NotifyPause(true);
    world().NotifyFocus(false);
    Application::Quit();
    // The second call must change nothing: one "quit" reaches the component and the quitting event
    // is raised once.
    Application::Quit();
    EXPECT_THAT(a->seen, ElementsAre("pause", "blur", "quit"));
    EXPECT_EQ(quitting, 1);
}
