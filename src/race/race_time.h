#pragma once
#include <cstdio>
#include <string>

#include "engine/core/stopwatch.h"

// A racer's finishing time as the standings show it: whole minutes and seconds, "mm:ss".
inline std::string FormatRaceTime(const engine::TimeSpan& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.Minutes(), t.Seconds());
    return buf;
}
