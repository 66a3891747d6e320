/*
 * Walks through the steps by passing control between a button handler and a coroutine. Start hooks
 * the instructions' buttons to QueueInstruction and calls it once; each call ends the shown step,
 * raises count and starts ShowInstruction, which waits and shows the step whose QueueID equals
 * count. Start also caches the targets' parents, so targets must be in their normal place by then.
 */
#include "kilnworks/game_tutorial.h"

#include <string>

#include "kilnworks/game_manager.h"
#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::SharedUtils;

namespace {

void Error(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
}

}  // namespace

GameTutorial::GameTutorial() : TimeScale(KLWSettings::GetDefaultTimeScale()) {}

void GameTutorial::Start() {
    if (GameObject* panel = TutorialPanel.Get())
        panel->SetActive(false);
    else
        Error("GameTutorial: no TutorialPanel has been assigned");
    bool numbered = true;
    for (size_t i = 0; i < Instructions.size(); ++i) {
        Tutorial& step = Instructions[i];
        // The entry at index 0 must carry QueueID 1, index 1 must carry 2, and so on; one mismatch
        // keeps the flag false for the rest of the loop.
        numbered = numbered && step.QueueID == static_cast<int32_t>(i + 1);
        const std::string id = std::to_string(step.QueueID);
        GameObject* instruction = step.Instruction.Get();
        if (!instruction) {
            Error("GameTutorial: step " + id + " has no Instruction");
        } else {
            if (Button* button = instruction->GetComponentInChildren<Button>(true))
                button->onClick.AddListener(this, &GameTutorial::QueueInstruction);
            else
                Error("GameTutorial: step " + id + " has no button in its Instruction");
            instruction->SetActive(false);
        }
        if (Transform* target = step.TargetObject.Get())
            step.ParentCache = target->parent();
        else
            Error("GameTutorial: step " + id + " has no TargetObject");
    }
    // Steps are matched by number: a gap or a repeat shows an empty overlay or two steps at once.
    if (!numbered)
        SharedUtils::Log("GameTutorial: the steps' QueueIDs are not 1 to " +
                             std::to_string(Instructions.size()) + " in order",
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Warning);
    QueueInstruction();
}

// Changes the parent without moving the target on screen: a UI element keeps its world rectangle,
// anything else its world placement.
void GameTutorial::Reparent(Transform& target, Transform* parent) {
    if (RectTransform* rect = RectTransform::Of(target.gameObject()))
        rect->SetParentKeepingWorldRect(parent);
    else
        target.SetParent(parent, true);
}

void GameTutorial::QueueInstruction() {
    // Restored before the next delay starts: the wait counts game time, so a TimeScale of 0 left
    // in force would keep it from ending.
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    for (Tutorial& step : Instructions)
        if (Transform* target = step.TargetObject.Get()) Reparent(*target, step.ParentCache.Get());
    if (GameObject* panel = TutorialPanel.Get()) panel->SetActive(false);
    // With three steps, Start's call sets count to 1 and two presses raise it to 3; the third
    // press finds 3 equal to the size and reports. An empty list reports straight from Start.
    if (count == static_cast<int32_t>(Instructions.size())) {
        GameManager::Instance().ObjectiveComplete();
        return;
    }
    ++count;
    StartCoroutine(ShowInstruction());
}

Routine GameTutorial::ShowInstruction() {
    co_await WaitSeconds(InstructionDelay);
    // Fetched after the wait, because the panel may have been destroyed in the meantime.
    GameObject* panel = TutorialPanel.Get();
    if (panel) panel->SetActive(true);
    Time::SetTimeScale(TimeScale);
    // Visits all steps, so the pass that shows the current instruction also hides the one before
    // it.
    for (Tutorial& step : Instructions) {
        const bool current = step.QueueID == count;
        if (GameObject* instruction = step.Instruction.Get()) instruction->SetActive(current);
        if (current && panel)
            if (Transform* target = step.TargetObject.Get()) Reparent(*target, &panel->transform());
    }
}

void GameTutorial::SpecifyIndex() {
    for (size_t i = 0; i < Instructions.size(); ++i)
        Instructions[i].QueueID = static_cast<int32_t>(i + 1);
}

}  // namespace ZelvikGames::Kilnworks
