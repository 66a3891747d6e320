// Whatever a game callback throws, standard or not, is logged with its object's name and the frame
// goes on: one case per kind of callback the engine calls.
#include <cctype>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

#include "engine/net/http.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

enum class Throw { Standard, NonStandard };

// Being noreturn lets a lambda that must return bool consist of this call alone. The int is not a
// std::exception, so a guard that caught only that type would miss it.
[[noreturn]] void Raise(Throw how) {
    if (how == Throw::Standard) throw std::runtime_error("boom");
    throw 42;
}

// Throws from the callback named by `when`; the others do nothing.
class Thrower : public Component, public PointerHandler {
  public:
    std::string when;
    Throw how = Throw::Standard;
    float value = 0;
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override { Maybe("Update"); }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { Maybe("OnTriggerEnter"); }
    void OnCollisionEnter(Collision&) override { Maybe("OnCollisionEnter"); }
    void OnPointerClick(PointerEventData&) override { Maybe("OnPointerClick"); }

  private:
    void Maybe(const char* callback) {
        if (when == callback) Raise(how);
    }
};

// Another object's frame, which must run whole in every frame; it also raises the test's event.
class Bystander : public Component {
  public:
    int updates = 0, lateUpdates = 0;
    // Not owned; stays null except in the event handler case.
    Event<>* raise = nullptr;
    void Update() override {
        ++updates;
        if (raise) raise->Invoke();
    }
    void LateUpdate() override { ++lateUpdates; }
};

struct Case {
    const char* name;
    // Makes "Thrower" throw `how` from one kind of callback; null for a lifecycle callback of
    // that name.
    std::function<void(Thrower& thrower, Bystander& other, Throw how)> arrange;
};

// Suspends first, so the throw happens when the routine is resumed in a later frame, not while it
// is being started.
Routine FailAfterAFrame(Throw how) {
    co_await NextFrame();
    Raise(how);
}

// The exception comes from the condition, not from a statement of the routine's own body, so
// evaluating a predicate has to be guarded as well.
Routine WaitOnAThrowingPredicate(Throw how) {
    co_await WaitUntil([how]() -> bool { Raise(how); });
}

// Ball and thrower are both left at their default position, so their colliders overlap, and
// without gravity the ball does not fall away. It also brings the Rigidbody, which the thrower
// lacks.
GameObject* Ball() {
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetUseGravity(false); });
    return ball;
}

Event<> g_event;

void OnLifecycle(Thrower& t, const char* callback, Throw how) {
    t.when = callback;
    t.how = how;
}

// In a row with a null arrange the name is also the callback to throw from, so it must match the
// string passed to Maybe exactly. The other rows start from a thrower that is already awake and
// set up their own trigger.
const Case kCases[] = {
    {"Awake", nullptr},
    {"Start", nullptr},
    {"Update", nullptr},
    {"FixedUpdate", nullptr},
    {"LateUpdate", nullptr},
    {"OnDestroy",
     [](Thrower& t, Bystander&, Throw how) {
         OnLifecycle(t, "OnDestroy", how);
         Destroy(&t.gameObject());
     }},
    {"OnTriggerEnter",
     [](Thrower& t, Bystander&, Throw how) {
         OnLifecycle(t, "OnTriggerEnter", how);
         // A trigger box reports the overlap through OnTriggerEnter; the solid box in the next row
         // reports it through OnCollisionEnter.
         t.gameObject().AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
         Ball();
     }},
    {"OnCollisionEnter",
     [](Thrower& t, Bystander&, Throw how) {
         OnLifecycle(t, "OnCollisionEnter", how);
         t.gameObject().AddComponent<BoxCollider>();
         Ball();
     }},
    {"routine",
     [](Thrower& t, Bystander&, Throw how) { t.StartCoroutine("Fail", FailAfterAFrame(how)); }},
    {"WaitUntil", [](Thrower& t, Bystander&,
                     Throw how) { t.StartCoroutine("Wait", WaitOnAThrowingPredicate(how)); }},
    {"delayed call",
     [](Thrower& t, Bystander&, Throw how) {
         t.Invoke(
             "Later", [how] { Raise(how); }, 0.05f);
     }},
    {"tween completion",
     [](Thrower& t, Bystander&, Throw how) {
         // The getter and setter just move value, so the one throw is the completion's, after 0.05
         // s.
         Tweens::To(
             &t, [&t] { return t.value; }, [&t](float v) { t.value = v; }, 1.0f, 0.05f)
             .OnComplete([how] { Raise(how); });
     }},
    {"event handler",
     [](Thrower& t, Bystander& other, Throw how) {
         // The thrower owns the handler, but Other raises the event from its Update. The log must
         // therefore name the handler's owner, and Other must still get its LateUpdate.
         g_event.Add([how] { Raise(how); }, &t);
         other.raise = &g_event;
     }},
    {"HTTP callback",
     [](Thrower& t, Bystander&, Throw how) {
         // Nothing listens on port 1: the request fails at once and calls back.
         Http::Get(
             "http://127.0.0.1:1/", [how](const HttpResponse&) { Raise(how); }, &t);
     }},
    {"pointer handler",
     [](Thrower& t, Bystander&, Throw how) {
         OnLifecycle(t, "OnPointerClick", how);
         GameObject* canvas = GameObject::Create("Canvas");
         canvas->AddComponent<Canvas>();
         GameObject& go = t.gameObject();
         go.transform().SetParent(&canvas->transform(), false);
         auto& rt = RectTransform::Require(go);
         // Anchors and pivot at one corner with a size of 100 by 100 make the rect span 0 to 100
         // on both axes, so the click at (10, 10) falls inside it.
         rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
         rt.sizeDelta = {100, 100};
         go.AddComponent<Image>();
         EventSystem::current().Click({10, 10});
     }},
};

class GuardTest : public UiTest, public ::testing::WithParamInterface<std::tuple<Case, Throw>> {
  protected:
    // The event is global and would carry its handlers into the next case. This destructor runs
    // before the base fixture's, so they are dropped first.
    ~GuardTest() override { g_event.RemoveAll(); }
};

}  // namespace

TEST_P(GuardTest, ThrowingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    const Case& c = std::get<0>(GetParam());
    const Throw how = std::get<1>(GetParam());
    auto* other = GameObject::Create("Other")->AddComponent<Bystander>();
    GameObject* go = GameObject::Create("Thrower");
    Thrower* thrower;
    if (c.arrange) {
        thrower = go->AddComponent<Thrower>();
        c.arrange(*thrower, *other, how);
    } else {
        // The init callback runs before Awake; setting the fields after AddComponent returned
        // would be too late for the Awake case.
        thrower = go->AddComponent<Thrower>([&](Thrower& t) { OnLifecycle(t, c.name, how); });
    }
    // The HTTP case waits on a real socket; the others throw within a frame or two.
    RunUntil(
        [&] {
            if (log.Count(LogLevel::Error) > 0) return true;
            // Frame time is virtual here, so a short real sleep per try gives the socket time to
            // fail.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        2000);
    RunFrames(3);

    // Other existed before the first frame, so one Update and one LateUpdate per frame make both
    // counts equal frameCount. A frame cut short by the throw would leave a count behind.
    const int frames = world().time().frameCount;
    EXPECT_EQ(other->updates, frames);
    EXPECT_EQ(other->lateUpdates, frames);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Thrower'")) << c.name;
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, how == Throw::Standard ? "boom" : "unknown exception"))
        << c.name;
    // A routine that threw, from its body or its predicate, has ended.
    EXPECT_EQ(world().RoutineCount(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallbackKind, GuardTest,
    ::testing::Combine(::testing::ValuesIn(kCases),
                       ::testing::Values(Throw::Standard, Throw::NonStandard)),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        // Test names may hold just letters, digits and underscores, so "delayed call" becomes
        // delayedcall_Standard. The cast is there because isalnum is undefined for negative char
        // values.
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name + (std::get<1>(info.param) == Throw::Standard ? "_Standard" : "_NonStandard");
    });
