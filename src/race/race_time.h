#pragma once
#include <cstdio>
#include <string>

#include "engine/core/stopwatch.h"
#include "kilnworks/game_manager.h"

// A racer's finishing time as the standings show it: whole minutes and seconds, "mm:ss".
inline std::string FormatRaceTime(const engine::TimeSpan& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.Minutes(), t.Seconds());
    return buf;
}

// The race is under way once the level's briefing has let it go. A racer's clock starts on its
// first frame under way, so a briefing left standing is in nobody's time; a later pause is.
inline bool RaceUnderway() {
    using ZelvikGames::Kilnworks::GameManager;
    return GameManager::Instance().CurrentGameState != GameManager::GameState::GamePaused;
}

// A racer's stopwatch that starts on the first frame the race is under way.
inline void StartRaceClock(engine::Stopwatch& sw, bool& started) {
    if (started || !RaceUnderway()) return;
    sw.Start();
    started = true;
}
