#pragma once
// The kit demo's handle on the game manager and the store: each operation is one button of the
// demo scene, so a level's objectives, loss, timer state, player switching and the store can be
// tried without game code.
#include "engine/engine.h"

namespace ZelvikGames::Kilnworks {

class KLW_Demo : public engine::Component {
  public:
    void TaskComplete();
    void GameLoose(int index);
    void PauseTimer();
    void ResumeTimer();
    void SwitchPlayer(int index);
    // Opens the store without stopping time; a scene without one gets a platform warning only.
    void OpenStore();
};

}  // namespace ZelvikGames::Kilnworks
