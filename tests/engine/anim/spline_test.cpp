/*
 * Checks that a follower moves along a spline path at constant speed, faces along it, and stops,
 * pauses or loops as asked. MakePath and MakeFollower build the two components, and the tests then
 * run simulated time and compare transforms with positions worked out by hand. Distances are in
 * world units and speeds in units per second, so speed times seconds gives the expected distance
 * from the path's start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "test_world.h"

using namespace engine;

namespace {
// Spreads n points evenly over a circle in the XZ plane, starting at (radius, 0, 0). The first
// point is not repeated at the end, so the path has to be closed to complete the lap. With n = 16
// neighbours are 22.5 degrees apart.
std::vector<glm::vec3> Circle(float radius, int n) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return pts;
}
}  // namespace

class SplineTest : public WorldTest {
  protected:
    SplinePath* MakePath(std::vector<glm::vec3> pts, bool closed) {
        auto* p = GameObject::Create("Path")->AddComponent<SplinePath>();
        p->SetPoints(std::move(pts));
        p->SetClosed(closed);
        return p;
    }
    // The path may be null, which the degenerate cases use. The callback captures the parameters
    // by reference, so it must not be kept beyond this call.
    SplineFollower* MakeFollower(SplinePath* path, float speed) {
        return GameObject::Create("Rival")->AddComponent<SplineFollower>([&](SplineFollower& f) {
            f.SetPath(path);
            f.SetSpeed(speed);
        });
    }
};

TEST_F(SplineTest, FollowerMovesAtItsSpeedAndFacesAlongAnOpenPath) {
    // Uneven spacing on a straight line: the speed must still be even.
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {80, 0, 0}, {100, 0, 0}}, false);
    EXPECT_NEAR(path->Length(), 100.0f, 0.01f);
    SplineFollower* f = MakeFollower(path, 10);
    RunFor(1.0);
    EXPECT_NEAR(f->transform().position().x, 10.0f, 0.05f);
    // Progress is the share of the length covered: 10 of 100 units gives 0.1.
    EXPECT_NEAR(f->progress(), 0.1f, 1e-3f);
    EXPECT_NEAR(f->transform().forward().x, 1.0f, 1e-4f);
    RunFor(4.0);
    EXPECT_NEAR(f->transform().position().x, 50.0f, 0.05f);
    f->SetSpeed(40);  // a new speed while it moves
    RunFor(1.0);
    // 5 s at 10 plus 1 s at 40 makes 90; a speed change must not shift the distance already
    // covered.
    EXPECT_NEAR(f->transform().position().x, 90.0f, 0.05f);
    // Ten units are left and 5 s at 40 would cover 200, so the follower has to be held at the end.
    RunFor(5.0);
    EXPECT_TRUE(f->ReachedEnd());
    EXPECT_FLOAT_EQ(f->progress(), 1.0f);
    EXPECT_NEAR(f->transform().position().x, 100.0f, 1e-3f);
}

TEST_F(SplineTest, ClosedPathLoopsOnTheCurveAtEvenSpeed) {
    SplinePath* path = MakePath(Circle(50, 16), true);
    const float circumference = 6.2831853f * 50;
    // Tight enough to tell a curve from straight chords: 16 chords add up to about 312.1 against
    // 314.2, which is 0.64% short and would fail the 0.5% limit.
    EXPECT_NEAR(path->Length(), circumference, circumference * 0.005f);
    const float speed = path->Length() / 10;  // one lap in 10 s
    SplineFollower* f = MakeFollower(path, speed);
    // One frame puts the follower on the curve, so that the first measured step does not start
    // from wherever the object was created.
    RunFrames(1);
    glm::vec3 last = f->transform().position();
    for (int i = 0; i < 600; ++i) {
        RunFrames(1);
        const glm::vec3 p = f->transform().position();
        // The middle of a straight chord would lie at about 49.04 from the centre, outside this
        // tolerance.
        ASSERT_NEAR(glm::length(p), 50.0f, 0.3f);
        ASSERT_NEAR(glm::distance(p, last), speed / 60, speed / 60 * 0.02f) << i;
        // Facing along the circle: perpendicular to the radius.
        ASSERT_NEAR(glm::dot(f->transform().forward(), glm::normalize(p)), 0.0f, 0.02f);
        last = p;
    }
    EXPECT_FALSE(f->ReachedEnd());
    // 601 frames have run and a lap takes 600, so progress has wrapped to about one frame's worth.
    EXPECT_NEAR(f->progress(), 1.0f / 600, 0.01f);
}

TEST_F(SplineTest, StopIsForGoodAndDisablingPauses) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 100}}, false);
    SplineFollower* f = MakeFollower(path, 10);
    RunFor(1.0);
    f->SetEnabled(false);
    RunFor(1.0);
    EXPECT_NEAR(f->transform().position().z, 10.0f, 0.05f);
    f->SetEnabled(true);
    Time::SetTimeScale(0.0f);
    RunFor(1.0);
    EXPECT_NEAR(f->transform().position().z, 10.0f, 0.05f);
    Time::SetTimeScale(1.0f);
    RunFor(1.0);
    EXPECT_NEAR(f->transform().position().z, 20.0f, 0.05f);
    f->Stop();
    // A new speed must not set a stopped follower moving again.
    f->SetSpeed(35);
    RunFor(1.0);
    EXPECT_TRUE(f->IsStopped());
    EXPECT_NEAR(f->transform().position().z, 20.0f, 0.05f);
}

TEST_F(SplineTest, PathMovesWithItsObject) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    path->transform().SetPosition({0, 5, 0});
    EXPECT_NEAR(path->PointAtDistance(5).y, 5.0f, 1e-5f);
    EXPECT_NEAR(path->PointAtDistance(5).x, 5.0f, 1e-3f);
    path->transform().SetEulerAngles({0, 90, 0});  // +x turns to -z
    EXPECT_NEAR(path->PointAtDistance(10).z, -10.0f, 1e-3f);
}

TEST_F(SplineTest, DegeneratePathsAndMissingPathStandStillWithAWarning) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        bool noPath;
    };
    const Case cases[] = {{"no path", {}, true},
                          {"no points", {}, false},
                          {"one point", {{3, 0, 0}}, false},
                          {"coincident points", {{3, 0, 0}, {3, 0, 0}, {3, 0, 0}}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The warning count below is per case, so entries from the case before have to go.
        log.Clear();
        SplinePath* path = c.noPath ? nullptr : MakePath(c.points, true);
        SplineFollower* f = MakeFollower(path, 10);
        // Away from the (3, 0, 0) used by the cases, so a follower that snapped to its path would
        // be noticed.
        f->transform().SetPosition({1, 2, 3});
        RunFrames(30);
        if (path) {
            EXPECT_NEAR(path->Length(), 0.0f, 1e-3f);
            // With no length there is no tangent, and the direction falls back to the object's own
            // forward.
            EXPECT_EQ(path->DirectionAtDistance(1), path->transform().forward());
        }
        EXPECT_EQ(f->transform().position(), glm::vec3(1, 2, 3));
        EXPECT_EQ(f->progress(), 0.0f);
        // One warning for 30 frames: the problem is reported once, not per frame.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}
