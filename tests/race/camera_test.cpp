/*
 * Builds small scenes and checks where four camera behaviours and a mouse-steered flight
 * controller end up. A test creates its objects, fills the component's fields in the callback
 * given to AddComponent, advances the world by frames or seconds, and then reads transforms and
 * fields back. Eased motion is compared within a tolerance after enough time to settle, and motion
 * that should be immediate or absent mostly by exact equality. The scripted input, the clock, the
 * log and the screen size are reached through the fixture or static calls, so they have to be set
 * before the frames that depend on them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "race/camera_controller.h"
#include "race/camera_follow.h"
#include "race/camera_math.h"
#include "race/fly_controller.h"
#include "race/follow_cam.h"
#include "race/third_person_orbit_cam_basic.h"
#include "test_world.h"

using namespace engine;

namespace {
float Dist(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}
}  // namespace

class CameraTest : public WorldTest {
  protected:
    // A target at (10, 5, 20) facing +x.
    GameObject* MakeTarget(const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create("Target");
        go->SetTag(tag);
        go->transform().SetPosition({10, 5, 20});
        // A yaw of 90 degrees turns the default forward, +z, into +x, which the facing checks use
        // as their reference.
        go->transform().SetEulerAngles({0, 90, 0});
        return go;
    }
};

// The offset is added along world axes, not the target's own: with the target facing +x, the
// LateUpdate goal is (10, 5, 20) + (0, 2, -6) = (10, 7, 14). The other two modes settle on (10, 5,
// 20) itself although the same offset is set.
TEST_F(CameraTest, CameraFollowAddsTheOffsetOnlyAfterTheFrameUpdates) {
    struct Case {
        CameraFollow::UpdateIn mode;
        bool offset;
    };
    const Case cases[] = {{CameraFollow::UpdateIn::Update, false},
                          {CameraFollow::UpdateIn::FixedUpdate, false},
                          {CameraFollow::UpdateIn::LateUpdate, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* target = MakeTarget();
        auto* follow =
            GameObject::Create("Camera")->AddComponent<CameraFollow>([&](CameraFollow& f) {
                f.updateIn = c.mode;
                f.Car = &target->transform();
                f.Offset = {0, 2, -6};
            });
        RunFor(3);
        const glm::vec3 goal =
            target->transform().position() + (c.offset ? follow->Offset : glm::vec3(0));
        EXPECT_LT(Dist(follow->transform().position(), goal), 1e-3f);
        // It has turned to look the way the target faces.
        EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(1, 0, 0)), 0.999f);
        // Both objects go before the next mode is tried, and the extra frame runs before new ones
        // are made, so each case starts with its own pair.
        Destroy(target);
        Destroy(&follow->gameObject());
        RunFrames(1);
    }
}

TEST_F(CameraTest, CameraFollowJumpsOntoTheTargetWhenTheFactorReachesOne) {
    GameObject* target = MakeTarget();
    auto* follow = GameObject::Create("Camera")->AddComponent<CameraFollow>(
        [&](CameraFollow& f) { f.Car = &target->transform(); });
    // The default approach takes many frames; at 0.2 s a frame the blend factor reaches 1, so a
    // single moving frame covers the whole distance. That is why the tolerance below is tighter
    // than in the eased tests.
    clock().SetFrameSeconds(0.2);
    RunFrames(2);  // the first frame only starts it
    EXPECT_LT(Dist(follow->transform().position(), target->transform().position()), 1e-5f);
    // 5 × 0.2 is 1 too: the rotation is the target's facing at once.
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(1, 0, 0)), 0.9999f);
}

TEST_F(CameraTest, CameraFollowFindsThePlayerOrDoesNothing) {
    {
        // The object is named "Target" and only its tag says "Player", so a camera without a Car
        // has to find it by tag.
        GameObject* player = MakeTarget("Player");
        auto* follow = GameObject::Create("Camera")->AddComponent<CameraFollow>();
        RunFor(3);
        EXPECT_EQ(follow->Car, &player->transform());
        EXPECT_LT(Dist(follow->transform().position(), player->transform().position()), 1e-3f);
        // The tagged object has to be gone before the next camera is made, or that one would find
        // it too and not stay idle.
        Destroy(player);
        Destroy(&follow->gameObject());
        RunFrames(1);
    }
    auto* lonely = GameObject::Create("Camera")->AddComponent<CameraFollow>();
    lonely->transform().SetPosition({1, 2, 3});
    RunFor(1);
    EXPECT_EQ(lonely->Car, nullptr);
    // Exact equality is right here: with no target the camera's position must not be written at
    // all, not even by a blend of zero length.
    EXPECT_EQ(lonely->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(CameraTest, FollowCamHoldsItsOffsetOnceTheGameStarts) {
    GameObject* target = MakeTarget();
    auto* cam = GameObject::Create("Camera")->AddComponent<FollowCam>([&](FollowCam& f) {
        f.Target = &target->transform();
        f.Offset = {0, 3, -8};
    });
    // GameStart is still false, so the camera stays at the origin even though its target and
    // offset are set.
    RunFrames(2);
    EXPECT_EQ(cam->transform().position(), glm::vec3(0));
    cam->GameStart = true;
    RunFrames(1);
    // One frame is enough, with no easing: (10, 5, 20) + (0, 3, -8) = (10, 8, 12).
    EXPECT_EQ(cam->transform().position(), glm::vec3(10, 8, 12));
    // It never turns.
    EXPECT_EQ(cam->transform().rotation(), glm::quat(1, 0, 0, 0));
    // Losing the target in play leaves the camera at its last place; it must neither fail nor
    // return to the origin.
    cam->Target = nullptr;
    RunFrames(1);
    EXPECT_EQ(cam->transform().position(), glm::vec3(10, 8, 12));
}

TEST_F(CameraTest, CameraControllerEasesOntoItsPointAndKeepsTheLastInstance) {
    GameObject* point = MakeTarget();
    auto* first = GameObject::Create("A")->AddComponent<CameraController>();
    auto* second = GameObject::Create("B")->AddComponent<CameraController>(
        [&](CameraController& c) { c.targetPoint = &point->transform(); });
    // Both controllers are alive, and the one created later has replaced the first as the shared
    // instance.
    EXPECT_EQ(CameraController::instance, second);
    RunFor(0.1);
    const float early = Dist(second->transform().position(), point->transform().position());
    // The way from the origin to the point is about 22.9 units, so being more than 1 away after
    // 0.1 s shows that the camera eases and does not jump.
    EXPECT_GT(early, 1.0f);
    RunFor(4);
    EXPECT_LT(Dist(second->transform().position(), point->transform().position()), 1e-3f);
    // The absolute value is needed because a quaternion and its negation are the same rotation, so
    // a dot product near -1 is a match as well.
    EXPECT_GT(std::abs(glm::dot(second->transform().rotation(), point->transform().rotation())),
              0.9999f);
    // Without a point it stays put.
    EXPECT_EQ(first->transform().position(), glm::vec3(0));
    // Destroying the current instance clears the pointer to null; it does not fall back to the
    // first controller, which still exists.
    Destroy(&second->gameObject());
    RunFrames(1);
    EXPECT_EQ(CameraController::instance, nullptr);
}

// The orbit camera's player stands at the origin with a body of its own; the pivot is 1.7 up and
// the camera 3 behind it.
class OrbitCameraTest : public WorldTest {
  protected:
    OrbitCameraTest() {
        player = GameObject::Create("Player");
        player->AddComponent<CapsuleCollider>();
    }

    ThirdPersonOrbitCamBasic* MakeOrbit(glm::vec3 camOffset = {0, 0, -3}) {
        GameObject* go = GameObject::Create("Orbit Camera");
        // The Camera goes on before the orbit component, which takes its default field of view
        // from it: 55 is read back from defaultFOV before any frame has run.
        go->AddComponent<Camera>([](Camera& c) { c.fieldOfView = 55; });
        return go->AddComponent<ThirdPersonOrbitCamBasic>([&](ThirdPersonOrbitCamBasic& o) {
            o.player = &player->transform();
            o.camOffset = camOffset;
        });
    }
    // A wall across the view, its near face `behind` units behind the pivot.
    void Wall(float behind, bool trigger) {
        GameObject* w = GameObject::Create("Wall");
        // The box is 1 thick, so its centre lies half a unit beyond the near face: for `behind` =
        // 1 the centre is at z = -1.5 and the wall fills -2 to -1.
        w->transform().SetPosition({0, 1.7f, -behind - 0.5f});
        w->AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.SetSize({10, 10, 1});
            b.SetIsTrigger(trigger);
        });
    }
    // Measures from the fixed point (0, 1.7, 0), so it holds only while the player stays at the
    // origin and the pivot offset is unchanged.
    float Distance(ThirdPersonOrbitCamBasic* o) {
        return glm::distance(o->transform().position(), glm::vec3(0, 1.7f, 0));
    }

    GameObject* player;
};

TEST_F(OrbitCameraTest, StartsBehindThePivotWithTheCamerasFieldOfView) {
    auto* orbit = MakeOrbit();
    EXPECT_EQ(orbit->transform().position(), glm::vec3(0, 1.7f, -3));
    EXPECT_EQ(orbit->defaultFOV, 55.0f);
    EXPECT_EQ(orbit->targetFOV, 55.0f);
    // This has to be checked before the second orbit is made, because that one, with a Y of 1 in
    // its camera offset, logs the warning.
    EXPECT_FALSE(log.Contains("Vertical Cam Offset"));
    MakeOrbit({0, 1, -3});
    EXPECT_TRUE(log.Contains(
        "Vertical Cam Offset (Y) will be ignored during collisions!\nIt is recommended to set all "
        "vertical offset in Pivot Offset."));
}

TEST_F(OrbitCameraTest, ASolidWallPullsTheCameraInInStepsOfAFifth) {
    Wall(1.0f, false);
    auto* orbit = MakeOrbit();
    RunFor(3);
    // 3 shortened by 0.2 until the sphere of 0.2 behind the wall's face clears it: about 1.
    EXPECT_GE(Distance(orbit), 0.6f);
    // The accepted range is two steps of 0.2 wide, so a stop at 1.0, 0.8 or 0.6 passes, and the
    // small margin absorbs float rounding.
    EXPECT_LE(Distance(orbit), 1.0f + 1e-3f);
}

TEST_F(OrbitCameraTest, ATriggerInTheWayDoesNotPullTheCameraIn) {
    Wall(1.0f, true);
    auto* orbit = MakeOrbit();
    RunFor(3);
    EXPECT_NEAR(Distance(orbit), 3.0f, 1e-3f);
}

TEST_F(OrbitCameraTest, VerticalAngleStaysWithinItsLimits) {
    auto* orbit = MakeOrbit();
    auto& input = Input::Scripted();
    glm::vec2 mouse(500, 500);
    input.SetMousePosition(mouse);
    // This frame takes in the jump to the starting position, so later readings come from the steps
    // made by `move`.
    RunFrames(1);
    // A fast mouse: 100 pixels a frame reads as far more than the 1 a frame that counts.
    auto move = [&](glm::vec2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            mouse += step;
            input.SetMousePosition(mouse);
            RunFrames(1);
        }
    };
    move({0, 100}, 30);
    EXPECT_EQ(orbit->angleV, 30.0f);
    orbit->SetMaxVerticalAngle(10);
    // One frame with the mouse at rest is enough for the lower limit to act: the angle drops from
    // 30 to 10 without input.
    move({0, 0}, 1);
    EXPECT_EQ(orbit->angleV, 10.0f);
    move({0, -100}, 20);
    EXPECT_EQ(orbit->angleV, -60.0f);
    const float h = orbit->GetH();
    move({100, 0}, 5);
    // Five frames add 30 degrees, 6 a frame, because the 100 pixels of each count as 1.
    EXPECT_EQ(orbit->GetH(), h + 30.0f);
}

TEST_F(OrbitCameraTest, OffsetsAndFieldOfViewHeadForTheirTargets) {
    auto* orbit = MakeOrbit();
    orbit->SetTargetOffsets({0, 2, 0}, {1, 0, -4});
    orbit->SetFOV(70);
    RunFor(6);
    EXPECT_NEAR(orbit->GetComponent<Camera>()->fieldOfView, 70.0f, 0.5f);
    // The magnitude is the distance between the current pivot offset and the one passed in, so it
    // reaches 0 on arrival.
    EXPECT_NEAR(orbit->GetCurrentPivotMagnitude({0, 2, 0}), 0.0f, 1e-3f);
    // With both angles at zero the offsets simply add up: (0, 2, 0) + (1, 0, -4).
    EXPECT_LT(glm::distance(orbit->transform().position(), glm::vec3(1, 2, -4)), 1e-2f);
    // No frame runs after the resets, so only the targets are checked; the eased values would
    // still be on their way.
    orbit->ResetTargetOffsets();
    orbit->ResetFOV();
    EXPECT_FALSE(orbit->isCustomOffset);
    EXPECT_EQ(orbit->targetFOV, 55.0f);
    EXPECT_EQ(orbit->targetCamOffset, glm::vec3(0, 0, -3));
}

// The test racer's flight controller on a 1920×1080 screen (centre 960, 540).
class FlyControllerTest : public WorldTest {
  protected:
    FlyControllerTest() {
        // The resolution is in place before the controller exists, and the mouse rests on the
        // centre for the first frame, so nothing steers yet.
        Screen::SetResolution(1920, 1080);
        GameObject* go = GameObject::Create("Test Racer");
        go->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetUseGravity(false); });
        go->AddComponent<SphereCollider>();
        fly = go->AddComponent<FlyController>();
        Input::Scripted().SetMousePosition({960, 540});
        RunFrames(1);
    }
    FlyController* fly;
};

TEST_F(FlyControllerTest, MouseDistanceIsTheOffsetOverTheCentresHeightAtMostOne) {
    struct Case {
        glm::vec2 mouse, expect;
    };
    // Both axes are divided by 540. 1230 gives 270 / 540 = 0.5. The corner gives (1.778, 1), of
    // length 2.04, which is scaled back to length 1 as (0.8716, 0.4903), keeping its direction.
    // The left edge gives -1.778, cut to -1.
    const Case cases[] = {{{960, 540}, {0, 0}},
                          {{1230, 540}, {0.5f, 0}},
                          {{960, 270}, {0, -0.5f}},
                          {{1920, 1080}, {0.8716f, 0.4903f}},
                          {{0, 540}, {-1, 0}}};
    for (const Case& c : cases) {
        Input::Scripted().SetMousePosition(c.mouse);
        RunFrames(1);
        EXPECT_NEAR(fly->mouseDistance.x, c.expect.x, 1e-3f) << c.mouse.x << "," << c.mouse.y;
        EXPECT_NEAR(fly->mouseDistance.y, c.expect.y, 1e-3f) << c.mouse.x << "," << c.mouse.y;
    }
    EXPECT_EQ(fly->screenCenter, glm::vec2(960, 540));
}

TEST_F(FlyControllerTest, TheMouseSteersAndTheKeysMoveIt) {
    auto& input = Input::Scripted();
    input.SetMousePosition({960, 540});
    RunFor(1);
    EXPECT_GT(glm::dot(fly->transform().forward(), glm::vec3(0, 0, 1)), 0.9999f);
    // Right of centre turns right; above it pitches up.
    input.SetMousePosition({1230, 540});
    RunFor(1);
    EXPECT_GT(fly->transform().forward().x, 0.5f);
    input.SetMousePosition({960, 540});
    const glm::vec3 before = fly->transform().forward();
    input.SetMousePosition({960, 810});
    RunFor(0.5);
    EXPECT_GT(fly->transform().forward().y, before.y + 0.3f);

    // Centring the mouse stops the turning, so the racer's axes hold still while the keys drive it
    // and the movement can be measured along them.
    input.SetMousePosition({960, 540});
    input.Press(KeyCode::W);
    input.Press(KeyCode::D);
    input.Press(KeyCode::R);
    const glm::vec3 start = fly->transform().position();
    RunFor(4);
    EXPECT_GT(fly->activeForwardSpeed(), 20.0f);
    EXPECT_NEAR(fly->activeStrafeSpeed, 7.5f, 0.5f);
    EXPECT_NEAR(fly->activeHoverSpeed, 5.0f, 0.5f);
    const glm::vec3 moved = fly->transform().position() - start;
    // The racer is turned and pitched by now, so the path is projected on its own axes. The bounds
    // are well below full speed times 4 s to leave room for the build-up.
    EXPECT_GT(glm::dot(moved, fly->transform().forward()), 40.0f);
    EXPECT_GT(glm::dot(moved, fly->transform().right()), 10.0f);
    input.Reset();
    RunFor(4);
    EXPECT_LT(std::abs(fly->activeForwardSpeed()), 1.0f);
}

TEST_F(FlyControllerTest, RollEasesTowardTheRollAxis) {
    Input::Scripted().SetMousePosition({960, 540});
    Input::Scripted().Press(KeyCode::E);
    RunFrames(1);
    EXPECT_GT(fly->rollInput, 0.0f);
    // After one frame the roll has begun but is still under 0.1, which rules out a jump straight
    // to the axis value of 1.
    EXPECT_LT(fly->rollInput, 0.1f);
    RunFor(2);
    EXPECT_GT(fly->rollInput, 0.99f);
    // Only the size of the angle is checked, so the direction of the roll is left open.
    EXPECT_GT(std::abs(fly->transform().eulerAngles().z), 1.0f);
}
