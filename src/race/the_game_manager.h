#pragma once
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/skyrunner_data.h"
#include "shared/singleton.h"

class Player;

// The race scene's manager: the course (checkpoints shown one at a time, position-gate records,
// podium end points), the racers' result records, the race texts and the boost bar, and the
// standings table at the end.
class TheGameManager : public Singleton<TheGameManager> {
  public:
    std::vector<PositionTriggers> P_Triggers;
    std::vector<engine::Transform*> Checkpoints;
    Player* ThePlayer = nullptr;
    engine::Transform* Confetti1 = nullptr;
    engine::Transform* Confetti2 = nullptr;
    engine::Transform* Timer = nullptr;
    // One child per row, four text children per row: place, name, team, time.
    engine::Transform* PositionPlacements = nullptr;
    std::vector<engine::Transform*> Endpts;
    std::vector<engine::Transform*> Jetpacks;
    std::vector<engine::Transform*> Players;
    engine::Text* CoinsText = nullptr;
    engine::Text* SpeedText = nullptr;
    engine::Text* PositionText = nullptr;
    engine::Text* CheckpointText = nullptr;
    engine::Text* WinPostText = nullptr;
    engine::Image* NosFillBar = nullptr;
    // The racers' own records, not copies.
    std::vector<SkyrunnerData*> J_Data;
    std::vector<engine::GameObject*> RaceModeObj;
    int CurrentCheckpoint = 0;

    void Awake() override;
    void Start() override;

    void NextCheckPoint();
    // The shown checkpoint, or null when the list has none at that index.
    engine::Transform* GetCurrentCheckpoint() const;
    void AddCoins(int amount);
    void DeductCoins(int amount);
    void OnTimerEnd();
    void RevivePlayer();
    void CopyPlayerData2UI();

  private:
    void SetMode(bool raceMode);
    void SetJetpacks();
    void ResetCheckpoints();
    void UpdateCoinCount();
};
