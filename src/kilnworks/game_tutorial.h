#pragma once
// A step-by-step instruction overlay a level can carry. Each step waits a short delay of game
// time, shows the overlay and its instruction, and lifts its target above the overlay; the
// instruction's button puts the target back and queues the next step. After the last step the
// tutorial reports one completed objective to the game manager.
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ZelvikGames::Kilnworks {

class GameTutorial : public engine::Component {
  public:
    struct Tutorial {
        int32_t QueueID = 0;  // the step's number, 1-based
        engine::Handle<engine::GameObject> Instruction;
        engine::Handle<engine::Transform> TargetObject;
        engine::Handle<engine::Transform> ParentCache;
    };

    GameTutorial();

    float InstructionDelay = 1;  // game-time seconds before each step shows
    float TimeScale;             // while a step shows
    std::vector<Tutorial> Instructions;
    engine::Handle<engine::GameObject> TutorialPanel;

    void Start() override;
    // Ends the current step and starts the next one, or reports the objective after the last.
    void QueueInstruction();

  private:
    engine::Routine ShowInstruction();
    void SpecifyIndex();
    static void Reparent(engine::Transform& target, engine::Transform* parent);

    int32_t count = 0;
};

}  // namespace ZelvikGames::Kilnworks
