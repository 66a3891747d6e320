/*
 * Moves and turns this object part of the way toward the target per step, in the one callback that
 * updateIn selects; the other two do nothing.
 */
#include "race/camera_follow.h"

#include "engine/core/math.h"
#include "race/camera_math.h"

using namespace engine;

void CameraFollow::Start() {
    Self = &transform();
    if (!Car)
        if (GameObject* player = GameObject::FindWithTag("Player")) Car = &player->transform();
}

void CameraFollow::Update() {
    if (updateIn == UpdateIn::Update) Follow(Time::deltaTime(), false);
}

void CameraFollow::FixedUpdate() {
    if (updateIn == UpdateIn::FixedUpdate) Follow(Time::fixedDeltaTime(), false);
}

void CameraFollow::LateUpdate() {
    if (updateIn == UpdateIn::LateUpdate) Follow(Time::deltaTime(), true);
}

void CameraFollow::Follow(float dt, bool withOffset) {
    if (!Car || !Self) return;
    const glm::vec3 goal = Car->position() + (withOffset ? Offset : glm::vec3(0.0f));
    // At speed 10 a step of 0.02 s closes a fifth of the gap; from 0.1 s on it lands on the goal.
    const float f = race_math::Clamp01(CameraFollowSpeed * dt);
    Self->SetPosition(Self->position() + (goal - Self->position()) * f);
    look = engine::LookRotation(Car->forward(), glm::vec3(0, 1, 0));
    look = race_math::Slerp(Self->rotation(), look, CameraRotationSpeed * dt);
    Self->SetRotation(look);
}
