#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/input/input_source.h"

class Player;
class InputManager;

// Flies the race scene's player racer by input alone, the way a person would: at every input
// poll it reads the racer and the shown checkpoint, then sets the stick (the "Horizontal",
// "Vertical" and "Roll" axes, or a finger on the on-screen joystick and roll buttons with touch
// controls) and holds boost on clear straights and brake in tight turns. It steers toward the
// next checkpoint along the checkpoint's own axis and sweeps spheres ahead to go round anything
// solid. Outside a race, or once the racer is down or finished, it lets go of everything. A
// level's briefing is dismissed with its button, as a person would, before flying.
class Autopilot final : public engine::InputSource {
  public:
    // What the autopilot asks for in one frame.
    struct Controls {
        float x = 0.0f;     // stick right
        float y = 0.0f;     // stick up (nose up; the invert-axis option is applied later)
        float roll = 0.0f;  // roll input as the flight reads it
        bool boost = false;
        bool brake = false;
    };

    // Radius of the sphere swept ahead; a little wider than the racer.
    static constexpr float kProbeRadius = 2.5f;
    // How far ahead of the racer's centre the swept sphere's near side starts: past its body.
    static constexpr float kProbeClearance = 1.5f;
    // Pointer id of the finger on the touch controls (well away from the mouse's 0).
    static constexpr int kFinger = 41;
    // Unscaled seconds after which a revive video that came to nothing is asked for again.
    static constexpr double kReviveRetry = 30.0;

    void Poll(engine::InputState& state) override;

    // The decision for the racer as it is now; neutral when there is nothing to fly.
    Controls Decide();
    const Controls& last() const { return last_; }

    // Answers the revive offer when it shows: the revive button while it is shown, else the
    // decline control. True while the offer stands (nothing else is flown then).
    bool AnswerRevive();

  private:
    void Keyboard(engine::InputState& state, const Controls& c) const;
    void Touch(const InputManager& input, const Controls& c);
    // A finger of the autopilot on one control: down or not, and polls since it went down.
    struct Finger {
        int id = 0;
        bool down = false;
        int polls = 0;
    };
    void HoldButton(const std::string& name, Finger& finger, bool hold);
    // Lifts a finger whose press went to something else (a cover over the controls), so that
    // the next touch can reach the control; true when it did.
    static bool Missed(Finger& finger, bool controlHeld);
    void ReleaseTouches();
    // Taps the shown briefing's button; true while a briefing shows.
    bool DismissBriefing();
    // The clear direction nearest to `want` from `from`, or `want` when none is clear.
    glm::vec3 AvoidObstacles(const glm::vec3& from, const glm::vec3& want, float range,
                             const glm::quat& attitude) const;
    bool Clear(const glm::vec3& from, const glm::vec3& dir, float range) const;

    Controls last_;
    // The finger that taps the revive offer, and when it last asked for a video (unscaled time).
    int tapId_ = kFinger + 6;
    bool tapDown_ = false;
    glm::vec2 tapAt_{0.0f};
    double lastReviveTap_ = -1e9;
    Finger stick_{kFinger}, rollLeft_{kFinger + 1}, rollRight_{kFinger + 2}, boost_{kFinger + 3},
        brake_{kFinger + 4}, tap_{kFinger + 5};
};
