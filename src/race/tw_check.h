#pragma once
#include "engine/engine.h"

// Keeps a control that offers a rewarded video out of sight when none is ready: tested each time
// its object is shown. Once hidden it stays hidden until something shows it again.
class TWCheck : public engine::Component {
  public:
    void OnEnable() override;
    void CheckTW();
};
