/*
 * Forwards the race's calls to the game kit's manager when its header is found at compile time,
 * and otherwise answers with fixed values and log lines, so callers build the same either way.
 */
#include "race/kit_link.h"

#if __has_include("kilnworks/game_manager.h")
#include "kilnworks/game_manager.h"
// Records the result of the header check, so the bodies below match what was included.
#define RACE_HAS_GAME_MANAGER 1
#else
#include "engine/core/log.h"
#endif

namespace race_kit {

#ifdef RACE_HAS_GAME_MANAGER
using ZelvikGames::Kilnworks::GameManager;

bool RaceModeOn() {
    return GameManager::Instance().RaceModeOn;
}
int CurrentPlayer() {
    return GameManager::Instance().CurrentPlayer;
}
void GameLoose(int reasonIndex) {
    GameManager::Instance().GameLoose(reasonIndex);
}
void ObjectiveComplete() {
    GameManager::Instance().ObjectiveComplete();
}
#else
// Without the game kit's manager: race mode, the first player, outcomes only logged.
bool RaceModeOn() {
    return true;
}
int CurrentPlayer() {
    return 1;
}
void GameLoose(int reasonIndex) {
    engine::Log::Info("Race lost, reason " + std::to_string(reasonIndex));
}
void ObjectiveComplete() {
    engine::Log::Info("Race objective complete");
}
#endif

}  // namespace race_kit
