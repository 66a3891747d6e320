/*
 * Holds the camera's settings beside the live state that Update works from. Offsets exist in three
 * stages: configured, target and smoothed. Setters write targets and the Reset calls copy the
 * configured or default values back, so offset and field-of-view changes show gradually, while a
 * new vertical limit clamps the angle at the next Update.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/engine.h"

// A third-person camera orbiting its player by the mouse, pulled in toward the pivot when
// something solid stands between it and the player; it drives the field of view of the camera on
// its object.
class ThirdPersonOrbitCamBasic : public engine::Component {
  public:
    static constexpr float kSphere = 0.2f;
    static constexpr float kPullStep = 0.2f;

    engine::Handle<engine::Transform> player;
    // Update turns this by yaw only, so looking up or down does not swing the pivot; camOffset
    // follows pitch too, and its negative z lies behind the aim.
    glm::vec3 pivotOffset{0.0f, 1.7f, 0.0f};
    glm::vec3 camOffset{0.0f, 0.0f, -3.0f};
    float smooth = 10.0f;
    float horizontalAimingSpeed = 6.0f;
    float verticalAimingSpeed = 6.0f;
    float maxVerticalAngle = 30.0f;
    float minVerticalAngle = -60.0f;
    float angleH = 0.0f;
    float angleV = 0.0f;
    engine::Handle<engine::Transform> cam;
    glm::vec3 smoothPivotOffset{0.0f};
    glm::vec3 smoothCamOffset{0.0f};
    glm::vec3 targetPivotOffset{0.0f};
    glm::vec3 targetCamOffset{0.0f};
    float defaultFOV = 60.0f;
    float targetFOV = 60.0f;
    float targetMaxVerticalAngle = 30.0f;
    // Set by SetTargetOffsets and cleared by ResetTargetOffsets; the single-axis setters leave it
    // as it is.
    bool isCustomOffset = false;

    void Awake() override;
    void Update() override;

    void SetTargetOffsets(glm::vec3 newPivotOffset, glm::vec3 newCamOffset);
    void ResetTargetOffsets();
    void SetYCamOffset(float y) { targetCamOffset.y = y; }
    void ResetYCamOffset() { targetCamOffset.y = camOffset.y; }
    void SetXCamOffset(float x) { targetCamOffset.x = x; }
    void SetFOV(float customFOV) { targetFOV = customFOV; }
    void ResetFOV() { targetFOV = defaultFOV; }
    void SetMaxVerticalAngle(float angle) { targetMaxVerticalAngle = angle; }
    void ResetMaxVerticalAngle() { targetMaxVerticalAngle = maxVerticalAngle; }
    float GetH() const { return angleH; }
    float GetCurrentPivotMagnitude(glm::vec3 finalPivotOffset) const;

  private:
    bool ViewingPosCheck(glm::vec3 checkPos) const;
    bool ReverseViewingPosCheck(glm::vec3 checkPos) const;
    bool IsPlayer(const engine::GameObject* go) const;

    engine::Handle<engine::Camera> camera_;
};
