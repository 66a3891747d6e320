/*
 * Checks that a moving body is drawn between its last two physics poses, by working out the
 * expected offset in each frame and comparing it with what PoseHistory gives. The watcher supplies
 * the pose before the latest step, the transform the one after it, and the time left in the
 * accumulator the share between them.
 */
#include "engine/render/pose_history.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "test_world.h"

using namespace engine;

namespace {
// Sees the body's pose as it was before each step: FixedUpdate runs ahead of the physics step.
class StepWatcher : public Component {
  public:
    // When a frame runs several steps, the last one's start is what remains.
    glm::vec3 before{0.0f};
    void FixedUpdate() override { before = transform().position(); }
};
}  // namespace

TEST_F(WorldTest, BodiesAreDrawnBetweenTheirLastTwoStepsByTheElapsedShareOfAStep) {
    auto& history = world().System<render::PoseHistory>();
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 100, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetVelocity({10, 0, 0});
    auto* watcher = ball->AddComponent<StepWatcher>();
    auto* still = GameObject::Create("Still");
    for (int frame = 0; frame < 12; ++frame) {
        RunFrames(1);
        const TimeState& t = world().time();
        const float alpha = static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime);
        const glm::vec3 now = ball->transform().position();
        // Relative to the current pose: after a move of 0.2 with alpha 0.5, the offset is -0.1.
        const glm::vec3 expected = glm::mix(watcher->before, now, alpha) - now;
        if (frame == 0) continue;  // no step yet in the first frame
        EXPECT_NEAR(glm::length(history.Offset(*ball) - expected), 0.0f, 1e-4f) << frame;
        const glm::vec4 drawn = history.Correction(*ball) * glm::vec4(now, 1.0f);
        EXPECT_NEAR(glm::length(glm::vec3(drawn) - (now + expected)), 0.0f, 1e-3f);
    }
    EXPECT_EQ(history.Offset(*still), glm::vec3(0.0f));
    EXPECT_EQ(history.Correction(*still), glm::mat4(1.0f));
}
