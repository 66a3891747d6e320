#include "race/player.h"

#include <string>

#include "engine/physics/rigidbody.h"
#include "race/input_manager.h"
#include "race/the_game_manager.h"

using namespace engine;

void Player::Start() {
    TriggerCount = 0;
    if (TheGameManager* gm = TheGameManager::Instance())
        NoOfPlayers = static_cast<int>(gm->Players.size());
}

void Player::OnTriggerEnter(Collider& other) {
    TheGameManager* gm = TheGameManager::Instance();
    if (!gm) return;
    if (other.CompareTag("Checkpoint")) gm->NextCheckPoint();
    if (other.CompareTag("PositionTrigger")) {
        // The n-th gate passed takes record n, whichever gate it is; extra gates are ignored.
        if (TriggerCount < 0 || TriggerCount >= static_cast<int>(gm->P_Triggers.size())) return;
        PositionTriggers& gate = gm->P_Triggers[static_cast<size_t>(TriggerCount)];
        CurrentPosition = gate.count;
        Data.position = gate.count;
        gate.count += 1;
        TriggerCount += 1;
        if (gm->PositionText)
            gm->PositionText->text =
                std::to_string(CurrentPosition) + "/" + std::to_string(NoOfPlayers);
    }
}

void Player::Revive(const glm::vec3& position, const glm::quat& rotation) {
    auto* rb = GetComponent<Rigidbody>();
    if (rb) {
        rb->SetPosition(position);
        rb->SetRotation(rotation);
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
    } else {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
    if (auto* input = GetComponent<InputManager>()) input->SetEnabled(true);
}
