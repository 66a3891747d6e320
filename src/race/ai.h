#pragma once
#include "engine/engine.h"
#include "race/skyrunner_data.h"

// A computer-driven rival on a spline path: its result record and difficulty.
class AI : public engine::Component {
  public:
    enum class AI_Type { Easy = 0, Difficult = 1 };

    SkyrunnerData Data;
    AI_Type AI_Difficulty = AI_Type::Easy;
};
