#pragma once
#include <cstdint>
#include <string>

#include "engine/io/json_record.h"

// A racer's result: the place recorded at the position gates, name, team and finishing time.
// Racers own theirs; the race manager's standings point at them.
struct SkyrunnerData {
    int32_t position = 0;
    std::string SkyrunnerName;
    std::string TeamName;
    std::string Time;

    SKY_JSON_FIELDS(SkyrunnerData, position, SkyrunnerName, TeamName, Time)
};

// One position gate: the place it hands to the next racer through it.
struct PositionTriggers {
    int32_t count = 1;

    SKY_JSON_FIELDS(PositionTriggers, count)
};
