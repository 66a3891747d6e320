#pragma once
#include "engine/anim/spline_path.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// Moves its object along a path at a speed in units per second of game time, facing along the
// path. A closed path loops; on an open one the follower halts at the end. Stop() ends the
// movement for good; disabling the component only pauses it.
class SplineFollower : public Component {
  public:
    SplinePath* path() const { return path_.Get(); }
    void SetPath(SplinePath* path);
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    // Distance travelled along the path; setting it places the object there.
    float distance() const { return distance_; }
    void SetDistance(float distance);
    // 0 at the start, 1 at the end (a closed path: one lap).
    float progress() const;
    bool faceAlongPath = true;

    void Stop() { stopped_ = true; }
    bool IsStopped() const { return stopped_; }
    bool ReachedEnd() const { return reachedEnd_; }

    void Start() override;
    void Update() override;

  private:
    void Place();

    Handle<SplinePath> path_;
    float speed_ = 10.0f;
    float distance_ = 0.0f;
    bool stopped_ = false;
    bool reachedEnd_ = false;
    bool warned_ = false;
};

}  // namespace engine
