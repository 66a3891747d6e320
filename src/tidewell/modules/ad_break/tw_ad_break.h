#pragma once
// The gameplay ad break of a scene. It holds only the controls the manager forwards; the break
// itself is not run yet.
#include "engine/engine.h"

class TW_AdBreak : public engine::Component {
  public:
    void StartRoutine() {}
    void PauseRoutine() {}
    void ResumeRoutine() {}
    void StopRoutine() {}
};
