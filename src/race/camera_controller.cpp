/*
 * Covers a share of the remaining distance and turn each frame; the share is held to 1, so a long
 * frame cannot overshoot the target.
 */
#include "race/camera_controller.h"

#include "race/camera_math.h"

using namespace engine;

void CameraController::Awake() {
    instance = this;
}

void CameraController::LateUpdate() {
    if (!targetPoint) return;
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const float f = race_math::Clamp01(moveSpeed * dt);
    t.SetPosition(t.position() + (targetPoint->position() - t.position()) * f);
    t.SetRotation(race_math::Nlerp(t.rotation(), targetPoint->rotation(), rotateSpeed * dt));
}
