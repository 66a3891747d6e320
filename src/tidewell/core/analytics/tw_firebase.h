#pragma once
#include "engine/engine.h"

// An analytics adapter that nothing creates; only its readiness check has an effect.
class TW_Firebase : public engine::Component {
  public:
    // Logs "Firebase not initialized yet." while the flag is off; nothing sets it.
    bool IsInitialized();

  private:
    bool isInitialized = false;
};
