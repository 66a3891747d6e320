#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/event.h"
#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "race/skyrunner_data.h"

// The player's racer as the race's manager, its countdown, the reviver and the ad interval see
// it: its record, where its race stands, and a revive asked for at a pose. The racer calls on
// them, so they reach it through this and never through `Player`.
class RacePlayer : public engine::Component {
  public:
    SkyrunnerData Data;
    bool isDead = false;
    // Asks the racer to go back on course at a pose; `Player::Revive` takes it.
    engine::Event<const glm::vec3&, const glm::quat&> ReviveAsked;

    bool HasFinished() const { return finished_; }
    // Finished, or the level has ended: the player's part of the race is over.
    bool Decided() const {
        // The level's end, not only its state: a pause and resume after a loss leave it lost.
        return finished_ || ZelvikGames::Kilnworks::GameManager::Instance().LevelEnded();
    }

  protected:
    bool finished_ = false;
};
