#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "test_world.h"

using namespace engine;

namespace {

constexpr glm::vec3 kForward(0, 0, 1), kUp(0, 1, 0);

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
}

}  // namespace

// Forward goes where it is asked and up leans toward the hint, including the directions where the
// hint gives no up (along it, either way) and a turn right round.
TEST(LookRotationTest, UnitRotationTowardEveryDirection) {
    struct Case {
        const char* name;
        glm::vec3 forward, up;
        glm::vec3 expectUp;  // the rotated +y
    };
    const Case cases[] = {
        {"ahead", {0, 0, 1}, kUp, {0, 1, 0}},
        {"behind (anti-parallel to forward)", {0, 0, -1}, kUp, {0, 1, 0}},
        {"right, long vector", {5, 0, 0}, kUp, {0, 1, 0}},
        {"up and ahead", {0, 1, 1}, kUp, glm::normalize(glm::vec3(0, 1, -1))},
        {"straight up", {0, 1, 0}, kUp, {0, 0, 1}},
        {"straight down", {0, -1, 0}, kUp, {0, 0, 1}},
        {"zero up hint", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        {"along a z hint", {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        ExpectNear(q * kForward, glm::normalize(c.forward));
        ExpectNear(q * kUp, c.expectUp);
    }
}

TEST(LookRotationTest, ZeroForwardKeepsTheGivenRotation) {
    const glm::quat keep = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    const glm::quat q = LookRotation(glm::vec3(0), kUp, keep);
    EXPECT_EQ(q, keep);
    EXPECT_EQ(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
}

class LookAtTest : public WorldTest {};

// The checkpoint arrow case: a target straight above or below used to give a quaternion of
// length 0.707 that skewed the object.
TEST_F(LookAtTest, TargetStraightAboveOrBelowGivesAUnitRotation) {
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->transform().SetPosition({1, 2, 3});
    for (const glm::vec3 target : {glm::vec3(1, 12, 3), glm::vec3(1, -8, 3)}) {
        arrow->transform().LookAt(target);
        const glm::quat q = arrow->transform().rotation();
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        ExpectNear(q * kForward, glm::normalize(target - glm::vec3(1, 2, 3)));
        ExpectNear(arrow->transform().lossyScale(), glm::vec3(1));
    }
    const glm::quat before = arrow->transform().rotation();
    arrow->transform().LookAt({1, 2, 3});  // its own position: no direction
    EXPECT_EQ(arrow->transform().rotation(), before);
}
