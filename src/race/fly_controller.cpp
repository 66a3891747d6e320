/*
 * Each frame turns the mouse offset and the input axes into a rotation and a velocity. Start
 * caches the half screen size and the body. Update rotates first, so the velocity built from the
 * transform's axes already follows the new heading, then gives it to the body, or moves the
 * transform itself when there is none.
 */
#include "race/fly_controller.h"

#include "engine/input/input.h"
#include "race/camera_math.h"

using namespace engine;

namespace {
// The clamp keeps a long frame from overshooting: rate 2.5 over 0.5 s gives 1.25, which becomes 1
// and lands on the goal.
float Ease(float value, float goal, float factor) {
    return value + (goal - value) * race_math::Clamp01(factor);
}
}  // namespace

void FlyController::Start() {
    screenCenter = glm::vec2(static_cast<float>(Screen::width()) * 0.5f,
                             static_cast<float>(Screen::height()) * 0.5f);
    RB = GetComponent<Rigidbody>();
}

void FlyController::Update() {
    const float dt = Time::deltaTime();
    lookInput = Input::mousePosition();
    mouseDistance = glm::vec2(0.0f);
    if (screenCenter.y > 0.0f) {
        // Both axes divide by the half height: at 1920 by 1080 the right edge gives 960 / 540 =
        // 1.78, shortened to 1 below.
        mouseDistance = (lookInput - screenCenter) / screenCenter.y;
        const float len = glm::length(mouseDistance);
        if (len > 1.0f) mouseDistance /= len;
    }

    rollInput = Ease(rollInput, Input::GetAxisRaw("Roll"), rollAccleration * dt);
    transform().Rotate(glm::vec3(-mouseDistance.y * lookRateSpeed * dt,
                                 mouseDistance.x * lookRateSpeed * dt, rollInput * rollSpeed * dt),
                       true);

    activeForwardSpeed_ = Ease(activeForwardSpeed_, Input::GetAxisRaw("Vertical") * forwardSpeed,
                               forwardAcceleration * dt);
    activeStrafeSpeed = Ease(activeStrafeSpeed, Input::GetAxisRaw("Horizontal") * strafeSpeed,
                             strafeAcceleration * dt);
    activeHoverSpeed =
        Ease(activeHoverSpeed, Input::GetAxisRaw("Hover") * hoverSpeed, hoverAcceleration * dt);

    const glm::vec3 velocity = transform().forward() * activeForwardSpeed_ +
                               transform().right() * activeStrafeSpeed +
                               transform().up() * activeHoverSpeed;
    if (Rigidbody* rb = RB.Get()) {
        rb->SetVelocity(velocity);
        if (screenCenter.x > 0.0f)
            rb->AddRelativeTorque(glm::vec3(0, 1, 0) * (mouseDistance.x / screenCenter.x) *
                                  kMouseYawTorque * dt);
    } else {
        transform().SetPosition(transform().position() + velocity * dt);
    }
}
