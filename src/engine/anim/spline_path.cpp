/*
 * Turns control points into a curve that can be walked at even speed. Refresh moves the points to
 * world space and samples the curve into a table pairing curve parameter with distance travelled;
 * distance queries search that table and evaluate the curve at the parameter found. Length calls
 * Refresh, so the public queries go through it first, and the const helpers rely on the table and
 * world points it leaves behind.
 */
#include "engine/anim/spline_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {
// The table holds 32 entries per segment plus the starting one: 3 segments make 97.
constexpr int kSamplesPerSegment = 32;

// Centripetal Catmull-Rom between p1 and p2 (Barry and Goldman's pyramid).
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float u) {
    // The square root of the distance is what makes the spline centripetal: points 4 units apart
    // have knots 2 apart. The floor keeps knots increasing for duplicate points, so mix does not
    // divide by zero.
    auto knot = [](float t, const glm::vec3& a, const glm::vec3& b) {
        return t + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Maps u from 0..1 onto the knots of the middle span, so u = 0 yields p1 and u = 1 yields p2.
    const float t = t1 + (t2 - t1) * u;
    auto mix = [](const glm::vec3& a, const glm::vec3& b, float ta, float tb, float tt) {
        return (tb - tt) / (tb - ta) * a + (tt - ta) / (tb - ta) * b;
    };
    const glm::vec3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t),
                    a3 = mix(p2, p3, t2, t3, t);
    const glm::vec3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}
}  // namespace

void SplinePath::SetPoints(std::vector<glm::vec3> localPoints) {
    points_ = std::move(localPoints);
    dirty_ = true;
}

void SplinePath::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

// Counts from the world points, so Refresh must fill them first. Four points make 3 segments when
// open, and 4 when closed, the last leading back to the first point.
int SplinePath::SegmentCount() const {
    const int n = static_cast<int>(world_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

glm::vec3 SplinePath::Evaluate(float u) const {
    const int n = static_cast<int>(world_.size());
    if (n == 0) return transform().position();
    const int segments = SegmentCount();
    if (segments == 0) return world_[0];
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // The very end belongs to the last segment: with 3 segments, u = 3 gives i = 2 and f = 1
    // rather than a segment that does not exist.
    const int i = std::min(static_cast<int>(u), segments - 1);
    const float f = u - static_cast<float>(i);
    auto at = [&](int k) -> glm::vec3 {
        // The second modulo handles negative indices: k = -1 with 4 points gives 3.
        if (closed_) return world_[static_cast<size_t>(((k % n) + n) % n)];
        // Open ends continue straight, mirroring their neighbour.
        if (k < 0) return 2.0f * world_[0] - world_[1];
        if (k >= n)
            return 2.0f * world_[static_cast<size_t>(n - 1)] - world_[static_cast<size_t>(n - 2)];
        return world_[static_cast<size_t>(k)];
    };
    return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), f);
}

void SplinePath::Refresh() {
    const glm::mat4 m = transform().localToWorldMatrix();
    // Rebuilds only after a change of points or closedness, or when the object's matrix differs
    // from the one the table was built for.
    if (!dirty_ && m == builtFor_) return;
    dirty_ = false;
    builtFor_ = m;
    world_.clear();
    for (const glm::vec3& p : points_) world_.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    table_.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    glm::vec3 last = Evaluate(0);
    float total = 0;
    table_.push_back({0, 0});
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float u = static_cast<float>(s) + static_cast<float>(k) / kSamplesPerSegment;
            const glm::vec3 p = Evaluate(u);
            total += glm::length(p - last);
            last = p;
            table_.push_back({u, total});
        }
    }
    if (total < 1e-4f) table_.clear();  // all points in one place: no path to follow
}

float SplinePath::Length() {
    Refresh();
    return table_.empty() ? 0.0f : table_.back().distance;
}

// Needs a table that is not empty, so callers check Length first. It finds the first sample at or
// beyond d and interpolates from the one before: between u 0.5 at distance 4 and u 0.53125 at
// distance 5, d = 4.5 gives 0.515625.
float SplinePath::ParamAtDistance(float d) const {
    const float length = table_.back().distance;
    if (closed_) {
        d = std::fmod(d, length);
        if (d < 0) d += length;
    } else {
        d = std::clamp(d, 0.0f, length);
    }
    auto it = std::lower_bound(table_.begin(), table_.end(), d,
                               [](const Sample& s, float v) { return s.distance < v; });
    if (it == table_.begin()) return 0;
    if (it == table_.end()) return table_.back().u;
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    const float span = hi.distance - lo.distance;
    const float f = span > 0 ? (d - lo.distance) / span : 0;
    return lo.u + (hi.u - lo.u) * f;
}

glm::vec3 SplinePath::PointAtDistance(float distance) {
    if (Length() <= 0) return world_.empty() ? transform().position() : world_[0];
    return Evaluate(ParamAtDistance(distance));
}

glm::vec3 SplinePath::DirectionAtDistance(float distance) {
    const float length = Length();
    if (length <= 0) return transform().forward();
    // Half the width of the window the direction is measured over: 0.05 units at most, and a
    // thousandth of the length on short paths, so 0.01 for a length of 10.
    const float h = std::min(0.05f, length * 0.001f);
    float a = distance - h, b = distance + h;
    if (!closed_) {
        // On an open path the window slides inward near an end instead of shrinking: with length
        // 10, distance 0 measures from 0 to 0.02.
        a = std::clamp(a, 0.0f, length - 2 * h);
        b = std::clamp(b, 2 * h, length);
        if (distance <= h) a = 0, b = 2 * h;
        if (distance >= length - h) a = length - 2 * h, b = length;
    }
    const glm::vec3 d = PointAtDistance(b) - PointAtDistance(a);
    const float l = glm::length(d);
    return l > 1e-7f ? d / l : transform().forward();
}

}  // namespace engine
