#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/skyrunner_data.h"
#include "shared/singleton.h"

class RacePlayer;

// A racer's own result record (not a copy), reached while its racer lives.
struct RacerRecord {
    engine::Handle<engine::Component> racer;
    SkyrunnerData* data = nullptr;

    SkyrunnerData* Get() const { return racer ? data : nullptr; }
};

// The race scene's manager: the course (checkpoints shown one at a time, position-gate records,
// podium end points), the racers' result records, the race texts and the boost bar, and the
// standings table at the end.
class TheGameManager : public Singleton<TheGameManager> {
  public:
    // The checkpoint text counts over this fixed total: the rings before the final one on the
    // game's own course. It is the design's text rather than the list's length, so a course of
    // another size still reads "n/13".
    static constexpr int kCheckpointTotal = 13;

    std::vector<PositionTriggers> P_Triggers;
    std::vector<engine::Handle<engine::Transform>> Checkpoints;
    engine::Handle<RacePlayer> ThePlayer;
    engine::Handle<engine::Transform> Confetti1;
    engine::Handle<engine::Transform> Confetti2;
    engine::Handle<engine::Transform> Timer;
    // One child per row, four text children per row: place, name, team, time.
    engine::Handle<engine::Transform> PositionPlacements;
    std::vector<engine::Handle<engine::Transform>> Endpts;
    std::vector<engine::Handle<engine::Transform>> Jetpacks;
    std::vector<engine::Handle<engine::Transform>> Players;
    engine::Handle<engine::Text> CoinsText;
    engine::Handle<engine::Text> SpeedText;
    engine::Handle<engine::Text> PositionText;
    engine::Handle<engine::Text> CheckpointText;
    engine::Handle<engine::Text> WinPostText;
    engine::Handle<engine::Image> NosFillBar;
    std::vector<RacerRecord> J_Data;
    std::vector<engine::Handle<engine::GameObject>> RaceModeObj;
    int CurrentCheckpoint = 0;

    void Awake() override;
    void Start() override;
    // Follows the saved coins, also what the kit credits straight into the record.
    void LateUpdate() override;

    void NextCheckPoint();
    // The shown checkpoint, or null when the list has none at that index.
    engine::Transform* GetCurrentCheckpoint() const;
    void AddCoins(int amount);
    void DeductCoins(int amount);
    void OnTimerEnd();
    // Puts the player back just before the current checkpoint (see RevivePose).
    void RevivePlayer();
    // Where a revived racer restarts: on the checkpoint's axis, kReviveLead short of it on the
    // side it is approached from, facing it, so that flying on passes it while the placement
    // itself touches neither it nor anything else; where a sphere swept from the ring to that
    // pose meets a collider, further back along the course until the way is clear. False
    // without a current checkpoint.
    bool RevivePose(glm::vec3& position, glm::quat& rotation) const;
    static constexpr float kReviveLead = 8.0f;
    // The racer's size for the revive's clearance check, the step of the search back along the
    // course and, before the first ring, how far back it looks.
    static constexpr float kReviveClearance = 1.2f;
    static constexpr float kReviveStep = 3.0f;
    static constexpr float kReviveSearch = 60.0f;
    void CopyPlayerData2UI();
    // What the save gained since the race's first frame: the finish and the level's reward.
    int CoinsEarned() const;

  private:
    void SetMode(bool raceMode);
    void SetJetpacks();
    void ResetCheckpoints();
    void UpdateCoinCount();

    int coinsAtStart_ = 0;
    int coinsShown_ = 0;
};
