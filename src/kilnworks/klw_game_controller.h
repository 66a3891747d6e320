#pragma once
// The gameplay controller of the gameplay scene. Only the two operations the game manager calls
// stand here for now; objectives, timer, win and loss are still to be built. They
// are virtual so that a scene (or a test) can stand in its own controller.
#include "engine/engine.h"

namespace ZelvikGames::Kilnworks {

class KLW_GameController : public engine::Component {
  public:
    // Runs the level check with the index of the loss reason to show.
    virtual void CheckLevelStatus(int reasonIndex) { (void)reasonIndex; }
    virtual void SwitchPlayer(int index, bool active) {
        (void)index;
        (void)active;
    }
};

}  // namespace ZelvikGames::Kilnworks
