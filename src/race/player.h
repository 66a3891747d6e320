#pragma once
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "race/skyrunner_data.h"

// The player's racer: its result record and the course's trigger volumes.
class Player : public engine::Component {
  public:
    SkyrunnerData Data;
    // The place handed out at the last position gate passed (0 before the first).
    int CurrentPosition = 0;
    // Position gates passed: the index of the next gate record.
    int TriggerCount = 0;
    int NoOfPlayers = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Puts the racer at a pose with its motion stopped.
    void Revive(const glm::vec3& position, const glm::quat& rotation);
};
