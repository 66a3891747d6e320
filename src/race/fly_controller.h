#pragma once
#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

// Mouse-and-keyboard flight for a test racer: the mouse's offset from the screen centre pitches
// and yaws, "Roll" rolls, "Vertical" flies forward, "Horizontal" strafes and "Hover" climbs, each
// eased toward its input.
class FlyController : public engine::Component {
  public:
    float forwardSpeed = 25.0f;
    float strafeSpeed = 7.5f;
    float hoverSpeed = 5.0f;
    float forwardAcceleration = 2.5f;
    float strafeAcceleration = 2.0f;
    float hoverAcceleration = 2.0f;
    float turnSmoothVelocity = 4.0f;
    float lookRateSpeed = 90.0f;
    float rollSpeed = 90.0f;
    float rollAccleration = 3.5f;

    float activeStrafeSpeed = 0.0f;
    float activeHoverSpeed = 0.0f;
    glm::vec2 lookInput{0.0f};
    glm::vec2 screenCenter{0.0f};
    // Mouse offset from the screen centre over the centre's height, at most 1 long.
    glm::vec2 mouseDistance{0.0f};
    float rollInput = 0.0f;
    engine::Rigidbody* RB = nullptr;

    void Start() override;
    void Update() override;

    float activeForwardSpeed() const { return activeForwardSpeed_; }

  private:
    float activeForwardSpeed_ = 0.0f;
};
