/*
 * Turns mouse input into yaw and pitch, then places the camera by two offsets from the player: a
 * pivot turned by yaw alone and a camera offset turned by the full aim. Awake seeds the smoothed
 * and target offsets, and the setters change only targets. Each Update shortens the target camera
 * offset until sphere casts in both directions find the view clear, then eases the smoothed
 * offsets toward that result and writes the position from them.
 */
#include "race/third_person_orbit_cam_basic.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "race/camera_math.h"

using namespace engine;

void ThirdPersonOrbitCamBasic::Awake() {
    cam = &transform();
    camera_ = GetComponent<Camera>();
    if (player) {
        cam->SetPosition(player->position() + pivotOffset + camOffset);
        angleH = player->eulerAngles().y;
    }
    cam->SetRotation(glm::quat(1, 0, 0, 0));
    smoothPivotOffset = pivotOffset;
    smoothCamOffset = camOffset;
    // Read from the camera when there is one, so that ResetFOV returns to the camera's starting
    // value. The target is copied from it below and so has to come after.
    defaultFOV = camera_ ? camera_->fieldOfView : defaultFOV;
    ResetTargetOffsets();
    targetFOV = defaultFOV;
    targetMaxVerticalAngle = maxVerticalAngle;
    if (camOffset.y > 0.0f)
        Log::Warning(
            "Vertical Cam Offset (Y) will be ignored during collisions!\nIt is recommended to set "
            "all vertical offset in Pivot Offset.");
}

void ThirdPersonOrbitCamBasic::Update() {
    if (!player || !cam) return;
    const float dt = Time::deltaTime();
    angleH += std::clamp(Input::GetAxis("Mouse X"), -1.0f, 1.0f) * horizontalAimingSpeed;
    // Mouse input is clamped to one unit a frame, so at the default speed a frame tilts by at most
    // 6 degrees; the upper limit is the target one, which callers can change.
    angleV = std::clamp(
        angleV + std::clamp(Input::GetAxis("Mouse Y"), -1.0f, 1.0f) * verticalAimingSpeed,
        minVerticalAngle, targetMaxVerticalAngle);

    const glm::quat yaw = engine::FromEuler({0.0f, angleH, 0.0f});
    const glm::quat aim = engine::FromEuler({-angleV, angleH, 0.0f});
    cam->SetRotation(aim);
    if (camera_)
        camera_->fieldOfView += (targetFOV - camera_->fieldOfView) * race_math::Clamp01(dt);

    const glm::vec3 base = player->position() + yaw * targetPivotOffset;
    glm::vec3 o = targetCamOffset;
    // From (0, 0, -3) a blocked view tries lengths 3.0, 2.8, 2.6 and so on. Less than one step is
    // treated as zero, which puts the goal on the pivot itself.
    while (glm::length(o) >= kPullStep && !ViewingPosCheck(base + aim * o)) {
        const float len = glm::length(o);
        const glm::vec3 dir = len < 0.00001f ? glm::vec3(0.0f) : o / len;
        if (dir == glm::vec3(0.0f)) break;
        o -= dir * kPullStep;
    }
    if (glm::length(o) < kPullStep) o = glm::vec3(0.0f);

    // A custom offset that had to be shortened is given up altogether: the goals become the
    // default pivot and no camera distance, not the partly shortened offset.
    const bool custom =
        isCustomOffset && glm::dot(o, o) < glm::dot(targetCamOffset, targetCamOffset);
    // With smooth at 10, a 0.02 s frame closes 0.2 of the gap; the clamp keeps a frame longer than
    // 0.1 s from overshooting the goal.
    const float f = race_math::Clamp01(smooth * dt);
    const glm::vec3 pivotGoal = custom ? pivotOffset : targetPivotOffset;
    const glm::vec3 camGoal = custom ? glm::vec3(0.0f) : o;
    smoothPivotOffset += (pivotGoal - smoothPivotOffset) * f;
    smoothCamOffset += (camGoal - smoothCamOffset) * f;
    cam->SetPosition(player->position() + yaw * smoothPivotOffset + aim * smoothCamOffset);
}

void ThirdPersonOrbitCamBasic::SetTargetOffsets(glm::vec3 newPivotOffset, glm::vec3 newCamOffset) {
    targetPivotOffset = newPivotOffset;
    targetCamOffset = newCamOffset;
    isCustomOffset = true;
}

void ThirdPersonOrbitCamBasic::ResetTargetOffsets() {
    targetPivotOffset = pivotOffset;
    targetCamOffset = camOffset;
    isCustomOffset = false;
}

float ThirdPersonOrbitCamBasic::GetCurrentPivotMagnitude(glm::vec3 finalPivotOffset) const {
    return glm::length(finalPivotOffset - smoothPivotOffset);
}

bool ThirdPersonOrbitCamBasic::IsPlayer(const GameObject* go) const {
    return go && player && (go == &player->gameObject() || go->transform().IsChildOf(*player));
}

// Casts from the candidate position to the pivot, then back again; both must be clear. The player
// must be set, which Update checks first. A hit on the player or its children does not block.
bool ThirdPersonOrbitCamBasic::ViewingPosCheck(glm::vec3 checkPos) const {
    const glm::vec3 target = player->position() + pivotOffset;
    const glm::vec3 d = target - checkPos;
    const float dist = glm::length(d);
    if (dist > 1e-5f) {
        RaycastHit hit;
        // Triggers never block the view.
        if (Physics::SphereCast(checkPos, kSphere, d / dist, hit, dist, false) &&
            !IsPlayer(hit.gameObject()))
            return false;
    }
    return ReverseViewingPosCheck(checkPos);
}

bool ThirdPersonOrbitCamBasic::ReverseViewingPosCheck(glm::vec3 checkPos) const {
    const glm::vec3 origin = player->position() + pivotOffset;
    const glm::vec3 d = checkPos - origin;
    const float dist = glm::length(d);
    // On the pivot there is no direction to normalize, so the position counts as clear.
    if (dist <= 1e-5f) return true;
    RaycastHit hit;
    if (Physics::SphereCast(origin, kSphere, d / dist, hit, dist, false)) {
        GameObject* go = hit.gameObject();
        if (!IsPlayer(go) && go != &gameObject()) return false;
    }
    return true;
}
