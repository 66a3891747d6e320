#pragma once
#include "engine/engine.h"

// Ties the time scale to its object being shown: 0.01 while enabled, 1 once disabled.
class Pause_TIme_Handler : public engine::Component {
  public:
    static constexpr float kPausedScale = 0.01f;

    void OnEnable() override;
    void OnDisable() override;
};
