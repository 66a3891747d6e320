#pragma once
// What the race reads of the game kit's run state and reports to it.

namespace race_kit {

bool RaceModeOn();
// The selected player, 1-based.
int CurrentPlayer();
void GameLoose(int reasonIndex);
void ObjectiveComplete();

}  // namespace race_kit
