#pragma once
#include "engine/engine.h"

namespace app {

// Flies the player's racer through the race's checkpoints with scripted keys (A/D, W/S and Q/E:
// the keyboard's "Horizontal", "Vertical" and "Roll" axes), for headless play and tests.
class RaceAutopilot : public engine::Component {
  public:
    // Scales the heading error (radians) before the dead band.
    float gain = 2.5f;

    void Update() override;
    void OnDisable() override;
};

}  // namespace app
