#pragma once
#include "engine/engine.h"

// Switches a racer between its animated single body and a ragdoll. Only the switch the player
// calls stands here for now; the limb bodies and joints are still to be built. It is virtual so
// that a scene (or a test) can stand in its own ragdoll.
class RagdollController : public engine::Component {
  public:
    // True = ragdoll, false = animated.
    virtual void ToggleRagdoll(bool toggle) { (void)toggle; }
};
