/*
 * Carries one racer from start to finish: triggers advance checkpoints and record gate positions,
 * a collision crashes it, and the final checkpoint ends its race. PlayerDead sets isDead and
 * Revive clears it, and whatever the first switches off or on the second switches back. ReachedEnd
 * passes its finished_ guard once, then stops the clock, sends the body to a podium point and
 * schedules the standings.
 */
#include "race/player.h"

#include <string>

#include "engine/anim/particle_system.h"
#include "engine/tween/tweens.h"
#include "kilnworks/game_manager.h"
#include "race/input_manager.h"
#include "race/player_reviver.h"
#include "race/race_time.h"
#include "race/ragdoll_controller.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "tidewell/core/tidewell.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;

Player::Player() {
    // The race manager revives the racer through its view of it.
    ReviveAsked.Add(this, &Player::Revive);
}

void Player::Start() {
    // The ragdoll and the reviver are optional: a racer without them crashes and stays down.
    ragdollController = GetComponent<RagdollController>();
    inputManager = GetComponent<InputManager>();
    RB = GetComponent<Rigidbody>();
    // The children's animator, not one on the racer itself.
    Anim = nullptr;
    // The assignment inside the test keeps the first animator found; when no child has one, Anim
    // ends up null and later uses skip it.
    for (Transform* child : transform().children())
        if ((Anim = child->gameObject().GetComponentInChildren<Animator>())) break;
    isDead = false;
    TriggerCount = 0;
    if (TheGameManager* gm = TheGameManager::Instance())
        NoOfPlayers = static_cast<int>(gm->Players.size());
    SW = Stopwatch();
    clockStarted_ = false;
    StartRaceClock(SW, clockStarted_);
}

void Player::Update() {
    StartRaceClock(SW, clockStarted_);
    PointArrow();
}

void Player::PointArrow() {
    TheGameManager* gm = TheGameManager::Instance();
    Transform* target = gm ? gm->GetCurrentCheckpoint() : nullptr;
    // Without a current checkpoint the arrow is not turned and keeps its last direction.
    if (Transform* arrow = Arrow.Get(); arrow && target) arrow->LookAt(target->position());
}

// InputManager writes the body's velocity every physics step, so it is switched off while a crash
// or the finish has control of the body.
void Player::SetInput(bool on) {
    if (inputManager) inputManager->SetEnabled(on);
}

void Player::OnTriggerEnter(Collider& other) {
    // A crashed racer passes nothing (the ragdoll turns the racer's own colliders off).
    if (Decided() || isDead) return;
    TheGameManager* gm = TheGameManager::Instance();
    if (!gm) return;
    if (other.CompareTag("Checkpoint")) gm->NextCheckPoint();
    if (other.CompareTag("FinalCheckpoint")) {
        other.gameObject().SetActive(false);
        ReachedEnd();
    }
    if (other.CompareTag("PositionTrigger")) {
        // The n-th gate passed takes record n, whichever gate it is; extra gates are ignored.
        if (TriggerCount < 0 || TriggerCount >= static_cast<int>(gm->P_Triggers.size())) return;
        // The range check above comes before the cast, which would turn a negative count into a
        // huge index. The record's count is the place handed out next: at 2, with four players,
        // this racer reads "2/4" and the count becomes 3 for whoever reads it next.
        PositionTriggers& gate = gm->P_Triggers[static_cast<size_t>(TriggerCount)];
        CurrentPosition = gate.count;
        Data.position = gate.count;
        gate.count += 1;
        TriggerCount += 1;
        if (gm->PositionText)
            gm->PositionText->text =
                std::to_string(CurrentPosition) + "/" + std::to_string(NoOfPlayers);
    }
}

void Player::OnCollisionEnter(Collision& collision) {
    if (Decided()) return;
    if (collision.gameObject && collision.gameObject->CompareTag("FinishLine")) return;
    if (!isDead) PlayerDead(true);
}

void Player::PlayerDead(bool fromCollision) {
    if (isDead || Decided()) return;
    isDead = true;
    // The level's ad break counts no time while the racer is down.
    if (Tidewell* tw = Tidewell::Instance()) tw->PauseAdBreak();
    if (ragdollController) ragdollController->ToggleRagdoll(true);
    SetInput(false);
    if (ExplosionParticles) ExplosionParticles->SetActive(true);
    if (Jetpack) Jetpack->SetActive(false);
    // With fromCollision false the racer still goes down, but the reviver is not told of it.
    if (fromCollision)
        if (auto* reviver = GetComponent<PlayerReviver>()) reviver->OnPlayerCrash();
}

void Player::ReachedEnd() {
    if (finished_) return;
    finished_ = true;
    SW.Stop();
    Data.Time = FormatRaceTime(SW.Elapsed());
    TheGameManager* gm = TheGameManager::Instance();
    if (gm && gm->Timer)
        if (auto* timer = gm->Timer->gameObject().GetComponent<::Timer>()) timer->StopTimer();
    if (gm) gm->AddCoins(kFinishCoins);
    SetInput(false);
    Transform* podium = gm && !gm->Endpts.empty() ? gm->Endpts.front().Get() : nullptr;
    if (!podium) Log::Error("The player finished but the race has no end point left");
    if (Rigidbody* rb = RB.Get()) {
        rb->SetVelocity(glm::vec3(0.0f));
        // The tweens live with the body, which may outlast this component.
        auto stand = [self = Handle<Player>(this)] {
            if (self) self->EndAnimation();
        };
        Tween turn = Tweens::Rotate(*rb, glm::vec3(0.0f), kPodiumMove);
        // Only one of the two equally long tweens carries the callback, so the standing pose is
        // asked for once; without a podium point the turn is the only tween there is.
        if (podium)
            Tweens::Move(*rb, podium->position(), kPodiumMove).OnComplete(stand);
        else
            turn.OnComplete(stand);
    }
    if (transform().childCount() > 0) transform().GetChild(0)->SetRotation(glm::quat(1, 0, 0, 0));
    if (Anim) Anim->applyRootMotion = true;
    if (RB) {
        // Kinematic without gravity, so that forces and contacts do not pull the body off course
        // while the tweens carry it.
        RB->SetIsKinematic(true);
        RB->SetUseGravity(false);
    }
    if (gm) {
        for (Transform* confetti : {gm->Confetti1.Get(), gm->Confetti2.Get()})
            if (confetti)
                if (auto* ps = confetti->gameObject().GetComponent<ParticleSystem>()) ps->Play();
        // The used point leaves the list only after its position went to the tween; whoever takes
        // the front next gets the following one.
        if (podium) gm->Endpts.erase(gm->Endpts.begin());
    }
    GameManager::Instance().ObjectiveComplete();
    Invoke(
        "EndGame", [this] { EndGame(); }, kStandingsDelay);
}

void Player::EndAnimation() {
    if (!Anim) return;
    Anim->applyRootMotion = true;
    Anim->SetBool("Stand", true);
}

// Runs kStandingsDelay after the finish, so it looks the manager up afresh instead of relying on
// the pointer ReachedEnd held.
void Player::EndGame() {
    if (TheGameManager* gm = TheGameManager::Instance()) gm->CopyPlayerData2UI();
}

// Does not check isDead, so a racer still flying is moved as well; only Decided() turns the call
// away.
void Player::Revive(const glm::vec3& position, const glm::quat& rotation) {
    if (Decided()) return;
    isDead = false;
    if (RB) {
        RB->SetPosition(position);
        RB->SetRotation(rotation);
        RB->SetVelocity(glm::vec3(0.0f));
        RB->SetAngularVelocity(glm::vec3(0.0f));
        RB->SetIsKinematic(false);
        RB->SetUseGravity(true);
    } else {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
    if (ragdollController) ragdollController->ToggleRagdoll(false);
    if (ExplosionParticles) ExplosionParticles->SetActive(false);
    if (Jetpack) Jetpack->SetActive(true);
    SetInput(true);
    PointArrow();
    if (Tidewell* tw = Tidewell::Instance()) tw->ResumeAdBreak();
    // Starts the clock only if it is stopped, then sets the flag that Update hands to
    // StartRaceClock every frame, so that flag and clock agree.
    if (!SW.IsRunning()) SW.Start();
    clockStarted_ = true;
    Log::Info("✅ Revive complete.");
}
