/*
 * Drives tweens by running frames of a test world and checks the values they write, their
 * callbacks and when they end. A tween reads its start through a getter, writes through a setter
 * and belongs to a target, which is what killing by target and ending on destruction rely on.
 * Small components with plain fields serve as targets, so results can be read directly. The
 * expected numbers assume 60 frames to a second, as 30 frames bring a one-second tween to its
 * middle.
 */
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "test_world.h"

using namespace engine;

namespace {

struct Value : Component {
    float v = 0;
    // Counts setter calls, which shows whether a tween still writes even when the value stays the
    // same.
    int writes = 0;
    void Set(float x) {
        v = x;
        ++writes;
    }
};

// The component is passed both as the tween's target and, by raw pointer, to the getter and
// setter, so the tween must not run on after the component is destroyed.
Tween TweenValue(Value* c, float end, float duration) {
    return Tweens::To(
        c, [c] { return c->v; }, [c](float x) { c->Set(x); }, end, duration);
}

// Stand-ins with the shape the tweens expect of a rigid body and a camera.
struct FakeBody : Component {
    glm::vec3 pos{0};
    glm::quat rot{1, 0, 0, 0};
    // Tells a body moved step by step through MovePosition from one that jumped to the end.
    int moves = 0;
    glm::vec3 position() const { return pos; }
    glm::quat rotation() const { return rot; }
    void MovePosition(glm::vec3 p) {
        pos = p;
        ++moves;
    }
    void MoveRotation(glm::quat q) { rot = q; }
};
// Offers the field of view as a getter and setter pair, while FakeLens has a plain member; the
// same tween call has to accept both shapes.
struct FakeCamera : Component {
    float fov = 60;
    float fieldOfView() const { return fov; }
    void SetFieldOfView(float f) { fov = f; }
};
struct FakeLens : Component {
    float fieldOfView = 40;
};

}  // namespace

class TweenTest : public WorldTest {
  protected:
    Value* MakeValue() { return GameObject::Create("Value")->AddComponent<Value>(); }
};

TEST_F(TweenTest, RunsForItsDurationOfGameTimeWithTheDefaultEase) {
    Value* a = MakeValue();
    Value* b = MakeValue();
    int done = 0;
    TweenValue(a, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    TweenValue(b, 10, 1.0f);  // default ease: OutQuad
    RunFrames(30);
    // At half time Linear gives 10 * 0.5 = 5, and OutQuad gives 10 * (1 - 0.5 * 0.5) = 7.5.
    EXPECT_NEAR(a->v, 5.0f, 1e-4);
    EXPECT_NEAR(b->v, 7.5f, 1e-4);
    RunFrames(29);
    // 59 of the 60 frames have run, so the callback must still be waiting.
    EXPECT_EQ(done, 0);
    RunFrames(1);  // exactly one second after the frame it was made in
    EXPECT_EQ(done, 1);
    // Compared exactly, because the last write has to be the end value itself and not a rounded
    // interpolation.
    EXPECT_EQ(a->v, 10.0f);
    EXPECT_EQ(b->v, 10.0f);
    const int writes = a->writes;
    RunFrames(5);
    EXPECT_EQ(a->writes, writes);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SideBySideOnOneTargetUntilKilledByHandleOrTarget) {
    GameObject* go = GameObject::Create("Mover");
    Transform& t = go->transform();
    int moveDone = 0, rotateDone = 0;
    Tween move =
        Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++moveDone; });
    Tween rotate = Tweens::LocalRotate(t, {0, 90, 0}, 1.0f).OnComplete([&] { ++rotateDone; });
    // Writes the same position as the first tween; neither replaces the other, and both stay
    // active.
    Tween scaleLike = Tweens::MoveLocal(t, {10, 5, 0}, 2.0f);  // a third one on the same target
    RunFrames(30);
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(rotate.IsActive());
    EXPECT_TRUE(scaleLike.IsActive());
    // The tweens were made on the Transform, yet they are found through its game object.
    EXPECT_TRUE(Tweens::IsTweening(go));

    rotate.Kill();  // by handle, without completing: no callback, value stays where it was
    const glm::quat at = t.localRotation();
    EXPECT_FALSE(rotate.IsActive());
    EXPECT_TRUE(move.IsActive());
    RunFrames(5);
    EXPECT_EQ(t.localRotation(), at);
    EXPECT_EQ(rotateDone, 0);

    // By target with completion: the remaining two jump to their end values and call back.
    EXPECT_EQ(Tweens::Kill(go, true), 2);
    EXPECT_EQ(moveDone, 1);
    EXPECT_EQ(t.localPosition(), glm::vec3(10, 5, 0));  // the later tween's end was applied last
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go), 0);

    // By target without completion.
    Value* v = MakeValue();
    int cb = 0;
    TweenValue(v, 1, 1).OnComplete([&] { ++cb; });
    TweenValue(v, 2, 1).OnComplete([&] { ++cb; });
    RunFrames(10);
    EXPECT_EQ(Tweens::Kill(v), 2);
    const float at2 = v->v;
    // Well past the one-second length, so a tween that had survived the kill would have written
    // and called back by now.
    RunFrames(100);
    EXPECT_EQ(v->v, at2);
    EXPECT_EQ(cb, 0);
}

TEST_F(TweenTest, ZeroLengthTweenAppliesAtOnceAndCallsBack) {
    GameObject* model = GameObject::Create("Model");
    model->transform().SetEulerAngles({10, 20, 30});
    int done = 0;
    // The callback is attached after Rotate has returned, yet it has run by the end of this
    // statement, without any frame.
    Tween t = Tweens::Rotate(model->transform(), {0, 0, 0}, 0.0f).OnComplete([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(glm::angle(model->transform().rotation()), 0.0f, 1e-5);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // already over: nothing more
    RunFrames(3);
    EXPECT_EQ(done, 1);

    Value* v = MakeValue();
    TweenValue(v, 4, -1.0f);  // negative length counts as zero
    EXPECT_EQ(v->v, 4.0f);
}

TEST_F(TweenTest, RealTimeTweenIgnoresTheTimeScale) {
    auto* group = GameObject::Create("Fader")->AddComponent<CanvasGroup>();
    Value* scaled = MakeValue();
    Time::SetTimeScale(0.01f);
    int done = 0;
    Tweens::Fade(*group, 0.0f, 0.5f).SetRealTime().OnComplete([&] { ++done; });
    TweenValue(scaled, 1.0f, 0.5f).SetEase(Ease::Linear);
    // RunFor counts real seconds here, so the fade finishes while the scaled tween has covered
    // 0.005 / 0.5 = 1 percent of its way.
    RunFor(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(scaled->v, 0.01f, 1e-3);  // game time moved 0.005 s of its 0.5 s
}

TEST_F(TweenTest, DiesWithItsTargetAndNeverCallsBack) {
    Value* v = MakeValue();
    GameObject* other = GameObject::Create("Other");
    int done = 0;
    Tween t = TweenValue(v, 1, 1).OnComplete([&] { ++done; });
    Tweens::Move(other->transform(), {1, 1, 1}, 1).OnComplete([&] { ++done; });
    RunFrames(10);
    // One target is a component that dies with its game object, the other a transform whose object
    // is destroyed directly.
    Destroy(&v->gameObject());
    Destroy(other);
    EXPECT_FALSE(t.IsActive());
    RunFrames(100);
    EXPECT_EQ(done, 0);
    // Asks for completion on purpose: a leftover tween would raise both the returned count and
    // done.
    EXPECT_EQ(Tweens::KillAll(true), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::current().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItBegins) {
    Value* v = MakeValue();
    TweenValue(v, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    RunFor(0.25);
    EXPECT_EQ(v->writes, 0);
    // Set directly, not through Set, so the write count stays untouched.
    v->v = 6;  // changed during the delay: the tween starts from here
    RunFor(0.75);
    // One second in, the delay has used 0.5 and the tween is half done: 6 + (10 - 6) * 0.5 = 8.
    // Starting from the old 0 would give 5. The tolerance covers about one frame, 4 / 60 = 0.067.
    EXPECT_NEAR(v->v, 8.0f, 0.1f);
    RunFor(0.5);
    EXPECT_EQ(v->v, 10.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Value* v = MakeValue();
    int second = 0;
    TweenValue(v, 1, 0.1f).OnComplete([&] {
        // Starts a tween from inside a completion callback, so the system must cope with its set
        // of tweens growing at that point. The two run back to back and end at about 0.2 of the
        // 0.3 seconds.
        TweenValue(v, 5, 0.1f).OnComplete([&] { ++second; });
    });
    RunFor(0.3);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(v->v, 5.0f);

    // A callback that throws is logged; the tween system goes on.
    TweenValue(v, 0, 0.1f).OnComplete([] { throw std::runtime_error("callback failed"); });
    // Outlasts the throwing tween by 0.1 seconds, so it reaches 3 only if the exception did not
    // stop the updates.
    Tween after = TweenValue(v, 3, 0.2f);
    RunFor(0.3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "callback failed"));
    EXPECT_FALSE(after.IsActive());
    EXPECT_EQ(v->v, 3.0f);
}

TEST_F(TweenTest, TypedTweensReachTheirTargets) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* image = canvas->AddComponent<Image>();
    image->SetFillAmount(0.95f);
    auto& rt = RectTransform::Require(*canvas);
    auto* body = GameObject::Create("Racer")->AddComponent<FakeBody>();
    auto* cam = GameObject::Create("Cam")->AddComponent<FakeCamera>();
    auto* lens = GameObject::Create("Lens")->AddComponent<FakeLens>();
    int speed = 0;

    Tweens::Fill(*image, image->fillAmount() + 0.1f, 0.8f);  // limited to 1
    Tweens::Color(*image, {1, 0, 0, 0.5f}, 0.5f);
    // The X and Y tweens run together on one anchored position, so each must leave the other axis
    // alone for both ends to be reached.
    Tweens::AnchorPosX(rt, -300, 0.5f);
    Tweens::AnchorPosY(rt, 40, 0.5f);
    Tweens::Move(*body, {0, 0, 50}, 1.0f);
    Tweens::Rotate(*body, {0, 180, 0}, 1.0f);
    Tweens::FieldOfView(*cam, 75, 1.0f);
    Tweens::FieldOfView(*lens, 60, 1.0f);
    // Here cam is only the target; the value goes to the callback as an int. Half-way it is about
    // 152, and one frame adds about 5, hence the bounds of 140 and 160.
    Tweens::Value(cam, 0, 305, 1.0f, [&](int v) { speed = v; }).SetEase(Ease::Linear);
    RunFor(0.5);
    EXPECT_GT(speed, 140);
    EXPECT_LT(speed, 160);
    // Brings the total to 1.1 seconds, past the end of the one-second tweens.
    RunFor(0.6);

    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(-300, 40));
    EXPECT_EQ(body->pos, glm::vec3(0, 0, 50));
    // One second holds about 60 frames, so more than 50 calls shows that the body was moved nearly
    // every frame.
    EXPECT_GT(body->moves, 50);
    EXPECT_NEAR(glm::angle(body->rot), glm::pi<float>(), 1e-4);
    EXPECT_EQ(cam->fov, 75.0f);
    EXPECT_EQ(lens->fieldOfView, 60.0f);
    EXPECT_EQ(speed, 305);
}

TEST_F(TweenTest, LocalRotationTakesTheShortWay) {
    GameObject* go = GameObject::Create("Model");
    go->transform().SetLocalEulerAngles({0, 0, 170});
    // -170 is the same orientation as 190, only 20 degrees on from 170.
    Tweens::LocalRotate(go->transform(), {0, 0, -170}, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5);
    // Half-way through the 20 degrees across 180, not the 340 through 0.
    EXPECT_NEAR(go->transform().localEulerAngles().z, 180.0f, 0.5f);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    // Relies on the enum values running without gaps from Linear to OutElastic; an ease placed
    // outside that range is not checked here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
        // Adds the number of the ease to a failure message, as the checks in the loop look alike.
        SCOPED_TRACE(e);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    // Only the two ends are fixed at 0 and 1; in between, an ease may leave that range, so setters
    // can receive values beyond the end.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}
