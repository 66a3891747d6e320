/*
 * Tests how the main camera is chosen, how its matrices are built, and how a CameraBrain copies
 * the live virtual camera onto it. Virtual cameras work out a position, a direction and a lens
 * from their targets; the brain picks one by priority and passes the result to the real Camera.
 * That happens during a frame, so the tests change a target or a lens, run frames, and then read
 * the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/tween/tweens.h"
#include "test_world.h"

using namespace engine;

class CameraTest : public WorldTest {
  protected:
    Camera* MakeCamera(const char* name, bool main) {
        GameObject* go = GameObject::Create(name);
        if (main) go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but without the tag, so it must never be returned as the main camera.
    MakeCamera("Minimap", false);
    Camera* first = MakeCamera("Main", true);
    Camera* second = MakeCamera("Backup", true);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->gameObject().SetActive(true);
    // Back in use, the earlier camera wins again even though it was switched off for a while.
    EXPECT_EQ(Camera::main(), first);
    Destroy(&first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectionFollowsFieldOfViewAndScreen) {
    Camera* cam = MakeCamera("Main", true);
    Screen::SetResolution(1920, 1080);
    cam->fieldOfView = 90.0f;
    const glm::mat4 p = cam->projectionMatrix();
    EXPECT_NEAR(p[1][1], 1.0f, 1e-5f);  // cot(45°)
    // The field of view is vertical, so the horizontal scale is divided by the aspect ratio: 1 /
    // (1920 / 1080) = 0.5625.
    EXPECT_NEAR(p[0][0], 1080.0f / 1920.0f, 1e-5f);
    // A point ahead of the camera lands ahead in view space.
    cam->transform().SetPosition({0, 0, -10});
    const glm::vec4 v = cam->worldToCameraMatrix() * glm::vec4(0, 0, 0, 1);
    // View space has +z ahead, not the -z usual in OpenGL: from z = -10 the origin lies at +10.
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, BrainPutsTheLiveVirtualCameraOnTheMainCamera) {
    Camera* cam = MakeCamera("Main", true);
    cam->gameObject().AddComponent<CameraBrain>();
    GameObject* racer = GameObject::Create("Racer");
    racer->transform().SetPosition({10, 0, 0});
    racer->transform().SetEulerAngles({0, 90, 0});  // facing +x
    GameObject* ahead = GameObject::Create("Ahead");
    ahead->transform().SetPosition({30, 0, 0});

    auto* chase = GameObject::Create("Chase")->AddComponent<VirtualCamera>([&](VirtualCamera& v) {
        v.SetFollow(racer);
        v.SetLookAt(ahead);
        v.followOffset = {0, 2, -5};  // behind and above, in the racer's axes
    });
    RunFrames(1);
    // The racer's yaw of 90 degrees turns its forward to +x, so 5 behind and 2 above (10, 0, 0) is
    // (5, 2, 0).
    EXPECT_NEAR(glm::distance(cam->transform().position(), glm::vec3(5, 2, 0)), 0.0f, 1e-4f);
    const glm::vec3 toAhead = glm::normalize(glm::vec3(30, 0, 0) - glm::vec3(5, 2, 0));
    EXPECT_NEAR(glm::dot(cam->transform().forward(), toAhead), 1.0f, 1e-5f);

    // The lens field of view, as a boost tween drives it, reaches the real camera.
    chase->lens.fieldOfView = 75.0f;
    racer->transform().SetPosition({20, 0, 0});
    RunFrames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75.0f);
    // The follow offset still applies after the move: 20 - 5 = 15.
    EXPECT_NEAR(cam->transform().position().x, 15.0f, 1e-4f);

    // A higher priority camera takes over; disabled, the chase camera is back.
    auto* orbit = GameObject::Create("Podium")->AddComponent<VirtualCamera>([&](VirtualCamera& v) {
        v.priority = 20;
        v.lens.fieldOfView = 40.0f;
    });
    // This camera has no follow target, so its own transform decides where the main camera goes.
    orbit->transform().SetPosition({0, 50, 0});
    RunFrames(1);
    EXPECT_TRUE(orbit->IsLive());
    EXPECT_EQ(cam->transform().position(), glm::vec3(0, 50, 0));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    orbit->SetEnabled(false);
    RunFrames(1);
    EXPECT_TRUE(chase->IsLive());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75.0f);
}

TEST_F(CameraTest, DampedCameraTrailsThenSettles) {
    GameObject* target = GameObject::Create("Target");
    auto* v = GameObject::Create("Cam")->AddComponent<VirtualCamera>([&](VirtualCamera& c) {
        c.SetFollow(target);
        c.followOffset = {0, 0, 0};
        c.damping = 0.5f;
    });
    GameObject::Create("Main")->AddComponent<CameraBrain>();
    // Lets the camera settle on the target at the origin, so the jump below is a clean 100 units
    // along x.
    RunFrames(1);
    target->transform().SetPosition({100, 0, 0});
    RunFor(0.25);
    const float x = v->transform().position().x;
    // The expected figures fit a remaining distance of 0.01^(t / damping): after 0.25 s of 0.5 s a
    // tenth is left, so x is near 90, and after the full 0.5 s a hundredth, so x is near 99.
    EXPECT_GT(x, 50.0f);  // 90% of the way after half the damping time
    EXPECT_LT(x, 95.0f);
    RunFor(0.25);
    EXPECT_NEAR(v->transform().position().x, 99.0f, 0.2f);
    // The target gone, the camera stays where it was.
    Destroy(target);
    // Gives the destruction time to take effect and the camera a chance to react to the lost
    // target.
    RunFrames(2);
    EXPECT_NEAR(v->transform().position().x, 99.0f, 0.2f);
}

TEST_F(CameraTest, FieldOfViewTweenOnTheVirtualCameraReachesTheMainCamera) {
    Camera* cam = MakeCamera("Main", true);
    cam->gameObject().AddComponent<CameraBrain>();
    auto* v = GameObject::Create("Chase")->AddComponent<VirtualCamera>();
    RunFrames(1);
    Tweens::FieldOfView(*v, 75.0f, 1.0f);
    RunFor(0.5);
    // Halfway through, the value must lie strictly between the ends; the wide limits leave the
    // easing curve open.
    EXPECT_GT(cam->fieldOfView, 60.5f);
    EXPECT_LT(cam->fieldOfView, 74.5f);
    // 1.1 s in total, past the tween's 1 s, so the end value must be reached exactly and then
    // kept.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75.0f);
}
