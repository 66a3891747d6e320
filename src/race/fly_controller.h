#pragma once
#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

// Mouse-and-keyboard flight for a test racer: the mouse's offset from the screen centre pitches
// and yaws, "Roll" rolls, "Vertical" flies forward, "Horizontal" strafes and "Hover" climbs, each
// eased toward its input.
class FlyController : public engine::Component {
  public:
    // Factor of the yaw torque from the mouse's sideways offset, which is divided once more by
    // the half width in pixels: a faint push on the body toward the mouse's side, beside the
    // turn that the per-frame rotation makes.
    static constexpr float kMouseYawTorque = 2.0f;

    // Top speeds in units per second.
    float forwardSpeed = 25.0f;
    float strafeSpeed = 7.5f;
    float hoverSpeed = 5.0f;
    // Easing rates: the share of the gap to the wanted speed closed per second (2.5 reaches
    // about nine tenths of it in a second).
    float forwardAcceleration = 2.5f;
    float strafeAcceleration = 2.0f;
    float hoverAcceleration = 2.0f;
    // Kept for the designer's set-up; the flight reads nothing from it.
    float turnSmoothVelocity = 4.0f;
    // Degrees per second of pitch and yaw with the mouse at the edge of the unit circle.
    float lookRateSpeed = 90.0f;
    // Degrees per second of roll at full input.
    float rollSpeed = 90.0f;
    // Easing rate of the roll input toward the key, like the accelerations above.
    float rollAccleration = 3.5f;

    float activeStrafeSpeed = 0.0f;
    float activeHoverSpeed = 0.0f;
    glm::vec2 lookInput{0.0f};
    glm::vec2 screenCenter{0.0f};
    // Mouse offset from the screen centre over the centre's height, at most 1 long.
    glm::vec2 mouseDistance{0.0f};
    float rollInput = 0.0f;
    engine::Handle<engine::Rigidbody> RB;

    void Start() override;
    void Update() override;

    float activeForwardSpeed() const { return activeForwardSpeed_; }

  private:
    float activeForwardSpeed_ = 0.0f;
};
