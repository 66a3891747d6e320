#include "app/race_autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "kilnworks/save_data.h"
#include "race/the_game_manager.h"

namespace app {
using namespace engine;

namespace {

// Holds one key of a pair down while the wanted value is beyond the dead band.
void Steer(ScriptedInputSource& input, float wanted, KeyCode negative, KeyCode positive) {
    constexpr float kDeadBand = 0.02f;
    input.SetKey(negative, wanted < -kDeadBand);
    input.SetKey(positive, wanted > kDeadBand);
}

}  // namespace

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
    // Up raises the nose unless the axis is inverted; a raised right wing rolls right.
    const float rightWingUp = (rotation * glm::vec3(1, 0, 0)).y;
    Steer(input, yawError * gain, KeyCode::A, KeyCode::D);
    Steer(input, pitchError * gain * (invert ? -1.0f : 1.0f), KeyCode::S, KeyCode::W);
    Steer(input, rightWingUp * 4.0f, KeyCode::Q, KeyCode::E);
}

void RaceAutopilot::OnDisable() {
    auto& input = Input::Scripted();
    for (KeyCode k : {KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::W, KeyCode::Q, KeyCode::E})
        input.Release(k);
}

}  // namespace app
