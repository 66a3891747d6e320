/*
 * Runs a rival's race from the start clock to its podium place. A coroutine resets the follower's
 * speed at intervals, while each physics step casts one ray ahead and acts on the tag of what it
 * hits. Places come from counters kept in the manager's P_Triggers, so they follow the order in
 * which racers reach a gate. The finish line stops the clock and the follower, and tweens take
 * over the movement.
 */
#include "race/ai.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "race/race_time.h"
#include "race/the_game_manager.h"

using namespace engine;

void AI::Start() {
    Passed.clear();
    // One entry per gate at most: room for all of them now, so passing one allocates nothing.
    if (TheGameManager* gm = TheGameManager::Instance()) Passed.reserve(gm->P_Triggers.size());
    SplineController = GetComponent<SplineFollower>();
    Anim = nullptr;
    // Stops at the first child whose subtree holds an animator; when none does, the assignment in
    // the condition leaves Anim null.
    for (Transform* child : transform().children())
        if ((Anim = child->gameObject().GetComponentInChildren<Animator>())) break;
    StartCoroutine("AIHandler", AIHandler());
    IsEnded = false;
    TriggerCount = 0;
    SW = Stopwatch();
    clockStarted_ = false;
    StartRaceClock(SW, clockStarted_);
}

Routine AI::AIHandler() {
    for (;;) {
        // The wait comes first, so the follower keeps the speed it already has for the first 5 s.
        co_await WaitSeconds(kSpeedPeriod);
        if (AI_Difficulty == AI_Type::Easy)
            EasyBehavior();
        else if (AI_Difficulty == AI_Type::Difficult)
            DifficultBehavior();
    }
}

void AI::EasyBehavior() {
    if (SplineController) SplineController->SetSpeed(kEasySpeed);
}

void AI::DifficultBehavior() {
    if (SplineController)
        SplineController->SetSpeed(static_cast<float>(Random::Range(kDifficultMin, kDifficultMax)));
}

bool AI::HasPassed(const GameObject* gate) const {
    return std::any_of(Passed.begin(), Passed.end(),
                       [gate](const Handle<GameObject>& h) { return h.Get() == gate; });
}

void AI::FixedUpdate() {
    if (!IsEnded) StartRaceClock(SW, clockStarted_);
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, kLookAhead, true))
        return;
    GameObject* other = hit.gameObject();
    if (!other) return;
    if (other->CompareTag("FinishLine") && !IsEnded) {
        IsEnded = true;
        ReachedFinishLine();
    }
    if (other->CompareTag("PositionTrigger") && !HasPassed(other)) {
        // The ray can hit the same gate step after step on the approach; without this entry the
        // rival would take several places at one gate.
        Passed.emplace_back(other);
        // A gate beyond the race's records is ignored.
        TheGameManager* gm = TheGameManager::Instance();
        if (!gm || TriggerCount < 0 || TriggerCount >= static_cast<int>(gm->P_Triggers.size()))
            return;
        // The result keeps the place of the gate before; the new place waits in CurrentPosition.
        Data.position = CurrentPosition;
        // The record is chosen by how many gates were counted, not by which object was hit. With
        // count at 2, this rival takes 2 and leaves 3 for the next.
        PositionTriggers& gate = gm->P_Triggers[static_cast<size_t>(TriggerCount)];
        CurrentPosition = gate.count;
        gate.count += 1;
        TriggerCount += 1;
    }
}

void AI::ReachedFinishLine() {
    SW.Stop();
    Data.Time = FormatRaceTime(SW.Elapsed());
    if (SplineController) {
        SplineController->Stop();
        SplineController->SetEnabled(false);
    }
    TheGameManager* gm = TheGameManager::Instance();
    if (gm && !gm->Endpts.empty() && gm->Endpts.front()) {
        Tweens::Move(transform(), gm->Endpts.front()->position(), 1.0f);
        // Removing the point makes the next finisher take the following one.
        gm->Endpts.erase(gm->Endpts.begin());
    } else {
        Log::Error(name() + " finished but the race has no end point left; it stays where it is");
    }
    // The animator may be destroyed before the tween completes; the handle then reads null.
    Handle<Animator> anim(Anim);
    Tweens::Rotate(transform(), glm::vec3(0.0f), 1.0f).OnComplete([anim] {
        if (Animator* a = anim.Get()) a->SetBool("Stand", true);
    });
}
