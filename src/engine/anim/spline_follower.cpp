/*
 * Keeps a distance along a path, adds speed times frame time to it on each update, and has the
 * path turn it into a position and, if wanted, a rotation. The path is held through a handle and
 * looked up again at each use, so a missing one is handled every time. SetDistance and SetPath
 * clear the reached-end state.
 */
#include "engine/anim/spline_follower.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/spline_path.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace engine {

void SplineFollower::SetPath(SplinePath* path) {
    path_ = path;
    warned_ = false;
    reachedEnd_ = false;
}

void SplineFollower::SetDistance(float distance) {
    distance_ = distance;
    reachedEnd_ = false;
    Place();
}

float SplineFollower::progress() const {
    SplinePath* p = path_.Get();
    const float length = p ? p->Length() : 0.0f;
    if (length <= 0) return 0;
    if (p->closed()) {
        // fmod keeps the sign of the distance, so a backward lap is shifted up: -2 on a length of
        // 10 gives 8, a progress of 0.8.
        const float lap = std::fmod(distance_, length);
        return (lap < 0 ? lap + length : lap) / length;
    }
    return std::clamp(distance_ / length, 0.0f, 1.0f);
}

void SplineFollower::Start() {
    Place();
}

void SplineFollower::Update() {
    if (stopped_ || reachedEnd_) return;
    SplinePath* p = path_.Get();
    const float length = p ? p->Length() : 0.0f;
    if (length <= 0) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("SplineFollower on '" + gameObject().name() +
                         "': " + (p ? "the path has no length" : "no path") + "; standing still");
        }
        return;
    }
    distance_ += speed_ * Time::deltaTime();
    // The end depends on the direction: the full length going forward, 0 going backward. Changing
    // the speed afterwards does not clear the flag.
    if (!p->closed() && ((speed_ > 0 && distance_ >= length) || (speed_ < 0 && distance_ <= 0))) {
        distance_ = std::clamp(distance_, 0.0f, length);
        reachedEnd_ = true;
    }
    Place();
}

void SplineFollower::Place() {
    SplinePath* p = path_.Get();
    if (!p || p->Length() <= 0) return;
    transform().SetPosition(p->PointAtDistance(distance_));
    if (faceAlongPath) {
        glm::vec3 dir = p->DirectionAtDistance(distance_);
        // Moving backward, the object faces where it is going.
        if (speed_ < 0) dir = -dir;
        // Forward is +z; the usual up unless the path runs straight up or down.
        const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        transform().SetRotation(LookRotation(dir, up));
    }
}

}  // namespace engine
