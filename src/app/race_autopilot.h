#pragma once
#include "engine/engine.h"

namespace app {

// Flies the player's racer through the race's checkpoints by scripted stick and roll axes (the
// keyboard controls' "Horizontal", "Vertical" and "Roll"), for headless play and tests.
class RaceAutopilot : public engine::Component {
  public:
    // Stick per radian of heading error.
    float gain = 2.5f;

    void Update() override;
    void OnDisable() override;
};

}  // namespace app
