#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/core/stopwatch.h"
#include "engine/engine.h"
#include "race/skyrunner_data.h"

// A computer-driven rival: a spline follower on the same object flies it; this sets the
// follower's speed by difficulty every 5 s, counts position gates and notices the finish with a
// forward ray, times the race and takes the rival to the next free podium end point.
class AI : public engine::Component {
  public:
    enum class AI_Type { Easy = 0, Difficult = 1 };

    static constexpr float kLookAhead = 25.0f;
    static constexpr float kSpeedPeriod = 5.0f;
    static constexpr float kEasySpeed = 35.0f;
    // Difficult speeds are drawn from this range, the upper end excluded.
    static constexpr int kDifficultMin = 40;
    static constexpr int kDifficultMax = 45;

    SkyrunnerData Data;
    engine::Stopwatch SW;
    int CurrentPosition = 0;
    AI_Type AI_Difficulty = AI_Type::Easy;
    engine::Handle<engine::SplineFollower> SplineController;
    engine::Handle<engine::Animator> Anim;
    bool IsEnded = false;
    int TriggerCount = 0;
    std::vector<engine::Handle<engine::GameObject>> Passed;
    // Read by nothing.
    bool CanDetect = true;

    void Start() override;
    void FixedUpdate() override;

    void ToggleDetection() { CanDetect = !CanDetect; }

  private:
    engine::Routine AIHandler();
    void EasyBehavior();
    void DifficultBehavior();
    void ReachedFinishLine();
    bool HasPassed(const engine::GameObject* gate) const;

    bool clockStarted_ = false;
};
