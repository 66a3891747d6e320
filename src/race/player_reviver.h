#pragma once
#include "engine/engine.h"

// Gives the player a second chance after a crash. Only the call the player makes stands here for
// now; the revive panel and its rewarded video are still to be built. It is virtual so that a
// scene (or a test) can stand in its own reviver.
class PlayerReviver : public engine::Component {
  public:
    // A crash that came from a collision.
    virtual void OnPlayerCrash() {}
};
