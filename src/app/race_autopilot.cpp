#include "app/race_autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "kilnworks/save_data.h"
#include "race/the_game_manager.h"

namespace app {
using namespace engine;

void RaceAutopilot::Update() {
    auto& input = Input::Scripted();
    TheGameManager* gm = TheGameManager::Instance();
    Transform* target = gm ? gm->GetCurrentCheckpoint() : nullptr;
    if (!target || !target->gameObject().activeInHierarchy()) {
        OnDisable();
        return;
    }
    const glm::quat rotation = transform().rotation();
    const glm::vec3 local = glm::inverse(rotation) * (target->position() - transform().position());
    const float yawError = std::atan2(local.x, local.z);
    const float pitchError = std::atan2(local.y, std::hypot(local.x, local.z));
    const bool invert = ZelvikGames::Kilnworks::SaveData::Instance &&
                        ZelvikGames::Kilnworks::SaveData::Instance->InvertAxis;
    // Positive vertical raises the nose unless the axis is inverted.
    const float vertical = std::clamp(pitchError * gain, -1.0f, 1.0f) * (invert ? -1.0f : 1.0f);
    // Keep the wings level: a raised right wing rolls right.
    const float rightWingUp = (rotation * glm::vec3(1, 0, 0)).y;
    input.SetAxis("Horizontal", std::clamp(yawError * gain, -1.0f, 1.0f));
    input.SetAxis("Vertical", vertical);
    input.SetAxis("Roll", std::clamp(rightWingUp * 4.0f, -1.0f, 1.0f));
}

void RaceAutopilot::OnDisable() {
    auto& input = Input::Scripted();
    input.ClearAxis("Horizontal");
    input.ClearAxis("Vertical");
    input.ClearAxis("Roll");
}

}  // namespace app
