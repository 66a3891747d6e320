#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/stopwatch.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "race/race_player.h"
#include "race/skyrunner_data.h"

class InputManager;
class RagdollController;

// The player's racer: times the race, reacts to the course's trigger volumes (checkpoints, the
// final checkpoint, position gates), turns any collision but the finish line into a crash, runs
// the finish (time, coins, podium, confetti, objective, standings) and takes a granted revive.
// Once the race is decided for the player (finished, or the level lost) it changes nothing more.
class Player : public RacePlayer {
  public:
    static constexpr int kFinishCoins = 500;
    static constexpr float kPodiumMove = 2.0f;
    static constexpr float kStandingsDelay = 3.0f;

    // The place handed out at the last position gate passed (0 before the first).
    int CurrentPosition = 0;
    engine::Handle<RagdollController> ragdollController;
    engine::Stopwatch SW;
    engine::Handle<engine::Animator> Anim;
    engine::Handle<InputManager> inputManager;
    engine::Handle<engine::Rigidbody> RB;
    engine::Handle<engine::GameObject> ExplosionParticles;
    engine::Handle<engine::GameObject> Jetpack;
    engine::Handle<engine::Transform> Arrow;
    // Position gates passed: the index of the next gate record.
    int TriggerCount = 0;
    int NoOfPlayers = 0;

    Player();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;

    // Puts a crashed racer back on course at the given pose.
    void Revive(const glm::vec3& position, const glm::quat& rotation);
    void PlayerDead(bool fromCollision);
    void ReachedEnd();
    void EndAnimation();
    void EndGame();

  private:
    void PointArrow();
    void SetInput(bool on);

    bool clockStarted_ = false;
};
