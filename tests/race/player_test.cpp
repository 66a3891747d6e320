#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_data.h"
#include "race/ai.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/ragdoll_controller.h"
#include "race/the_game_manager.h"
#include "race/timer.h"
#include "test_world.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_SaveSystem;
using ZelvikGames::Kilnworks::SaveData;

// The player's racer in empty space (no gravity), flown straight along +z at 30 units a second by
// its flight controls with nobody touching them, through a course that each test lays out: trigger
// volumes by tag and z position, a race manager with texts, a countdown, end points and a table.
class PlayerTest : public WorldTest {
  protected:
    PlayerTest() {
        GameManager::Instance().InitializeGame();  // a fresh save: 1000 coins
    }

    Transform* Volume(const std::string& tag, glm::vec3 at, bool trigger = true) {
        GameObject* go = GameObject::Create(tag);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.SetIsTrigger(trigger);
            b.SetSize({10, 10, 2});
        });
        return &go->transform();
    }

    Text* MakeText(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform().SetParent(parent, false);
        return go->AddComponent<Text>();
    }

    // Builds the racer and the manager; `checkpoints` in course order, `gates` records.
    void Build(std::vector<Transform*> checkpoints, int gates = 0, int endPoints = 2) {
        GameObject* timerGo = GameObject::Create("Timer");
        timer = timerGo->AddComponent<Timer>([](Timer& t) { t.timeValue = 90; });
        table = GameObject::Create("PositionPlacements");
        for (int r = 0; r < 4; ++r) {
            GameObject* row = GameObject::Create("Row");
            row->transform().SetParent(&table->transform(), false);
            for (int c = 0; c < 4; ++c) MakeText("Cell", &row->transform());
        }
        table->SetActive(false);
        for (int i = 0; i < endPoints; ++i) {
            GameObject* e = GameObject::Create("End");
            e->transform().SetPosition({50.0f + 5.0f * static_cast<float>(i), 0, 0});
            ends.push_back(&e->transform());
        }
        confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();

        racer = GameObject::Create("Player");
        racer->SetTag("Player");
        body = racer->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetUseGravity(false); });
        racer->AddComponent<SphereCollider>();
        GameObject* model = GameObject::Create("Model");
        model->transform().SetParent(&racer->transform(), false);
        anim = model->AddComponent<Animator>();
        explosion = GameObject::Create("Explosion");
        explosion->transform().SetParent(&racer->transform(), false);
        explosion->SetActive(false);
        jetpack = GameObject::Create("Jetpack");
        jetpack->transform().SetParent(&racer->transform(), false);
        arrow = &GameObject::Create("Arrow")->transform();
        arrow->SetParent(&racer->transform(), false);
        if (addToRacer) addToRacer(*racer);
        flight = racer->AddComponent<InputManager>(
            [](InputManager& im) { im.CurrentControls = InputManager::Controls::PC; });
        player = racer->AddComponent<Player>([&](Player& p) {
            p.Data.SkyrunnerName = "You";
            p.ExplosionParticles = explosion;
            p.Jetpack = jetpack;
            p.Arrow = arrow;
        });

        std::vector<Transform*> racers{&racer->transform()};
        for (int i = 0; i < 3; ++i) racers.push_back(&GameObject::Create("Rival")->transform());
        gm = GameObject::Create("Race Manager")
                 ->AddComponent<TheGameManager>([&](TheGameManager& m) {
                     m.P_Triggers.assign(static_cast<size_t>(gates), PositionTriggers{});
                     m.Checkpoints.assign(checkpoints.begin(), checkpoints.end());
                     m.ThePlayer = player;
                     m.Confetti1 = &confetti->transform();
                     m.Timer = &timerGo->transform();
                     m.PositionPlacements = &table->transform();
                     m.Endpts.assign(ends.begin(), ends.end());
                     m.Players.assign(racers.begin(), racers.end());
                     m.CoinsText = MakeText("Coins");
                     m.PositionText = MakeText("Position");
                     m.CheckpointText = MakeText("Checkpoints");
                     m.WinPostText = MakeText("Win Post");
                 });
        RunFrames(1);
    }

    int Coins() const { return SaveData::Instance->Coins; }
    bool Lost() const {
        return GameManager::Instance().CurrentGameState == GameManager::GameState::GameLoose;
    }

    // Adds optional parts to the racer before its Player.
    std::function<void(GameObject&)> addToRacer;
    Timer* timer = nullptr;
    GameObject* table = nullptr;
    std::vector<Transform*> ends;
    ParticleSystem* confetti = nullptr;
    GameObject* racer = nullptr;
    Rigidbody* body = nullptr;
    Animator* anim = nullptr;
    GameObject* explosion = nullptr;
    GameObject* jetpack = nullptr;
    Transform* arrow = nullptr;
    InputManager* flight = nullptr;
    Player* player = nullptr;
    TheGameManager* gm = nullptr;
};

TEST_F(PlayerTest, CheckpointsAndGatesCountInCourseOrder) {
    // The second checkpoint is off the line of flight; the third, on it, is still hidden when the
    // racer passes it, so it does nothing.
    Transform* first = Volume("Checkpoint", {0, 0, 20});
    Transform* aside = Volume("Checkpoint", {60, 0, 45});
    Transform* third = Volume("Checkpoint", {0, 0, 70});
    Volume("PositionTrigger", {0, 0, 40});
    Volume("PositionTrigger", {0, 0, 90});
    Build({first, aside, third}, 2);
    gm->P_Triggers[1].count = 3;  // two rivals are through the second gate already
    EXPECT_EQ(player->NoOfPlayers, 4);

    RunUntil([&] { return player->TriggerCount == 1; }, 120);
    EXPECT_EQ(gm->CurrentCheckpoint, 1);
    EXPECT_EQ(gm->CheckpointText->text, "1/13");
    EXPECT_EQ(player->Data.position, 1);
    EXPECT_EQ(gm->PositionText->text, "1/4");
    EXPECT_EQ(gm->P_Triggers[0].count, 2);
    // The arrow points at the shown checkpoint.
    const glm::vec3 toAside = glm::normalize(aside->position() - arrow->position());
    EXPECT_GT(glm::dot(arrow->forward(), toAside), 0.999f);

    ASSERT_TRUE(RunUntil([&] { return racer->transform().position().z > 100; }, 300));
    EXPECT_EQ(gm->CurrentCheckpoint, 1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(aside->gameObject().activeSelf());
    EXPECT_FALSE(third->gameObject().activeSelf());
    EXPECT_EQ(player->TriggerCount, 2);
    EXPECT_EQ(player->CurrentPosition, 3);
    EXPECT_EQ(player->Data.position, 3);
    EXPECT_EQ(gm->PositionText->text, "3/4");
    EXPECT_EQ(gm->P_Triggers[1].count, 4);
}

// What the racer flies into, by tag, and whether that is a crash.
struct ContactCase {
    const char* tag;
    bool crash;
};
class PlayerContactTest : public PlayerTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PlayerContactTest, AnyContactButTheFinishLineIsACrash) {
    const ContactCase c = GetParam();
    Transform* wall = Volume(c.tag, {0, 0, 20}, false);
    Build({Volume("Checkpoint", {0, 0, 200})});
    RunFor(1.5);
    EXPECT_EQ(player->isDead, c.crash);
    EXPECT_EQ(flight->enabled(), !c.crash);
    EXPECT_EQ(explosion->activeSelf(), c.crash);
    EXPECT_EQ(jetpack->activeSelf(), !c.crash);
    // Without a ragdoll or a revive on the racer the crash is only that: no loss yet.
    EXPECT_FALSE(Lost());
    EXPECT_LT(racer->transform().position().z, wall->position().z);
}

INSTANTIATE_TEST_SUITE_P(Tags, PlayerContactTest,
                         ::testing::Values(ContactCase{"FinishLine", false},
                                           ContactCase{"Untagged", true}, ContactCase{"AI", true}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PlayerTest, FinishPaysOnceSavesAndShowsTheStandingsLater) {
    Transform* final = Volume("FinalCheckpoint", {0, 0, 45});
    Build({final});
    ASSERT_TRUE(RunUntil([&] { return player->HasFinished(); }, 120));
    EXPECT_FALSE(final->gameObject().activeSelf());
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(gm->CoinsText->text, "1.5K");
    EXPECT_EQ(player->Data.Time, "00:01");
    EXPECT_TRUE(timer->stopTimer);
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(confetti->isPlaying());
    EXPECT_EQ(gm->Endpts.size(), 1u);
    EXPECT_EQ(GameManager::Instance().Objectives, 0);

    // The save on disk has the coins.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Coins = 0;
    KLW_SaveSystem::LoadProgress();
    EXPECT_EQ(Coins(), 1500);

    // A second finish, by the trigger or called, pays nothing more.
    player->ReachedEnd();
    player->OnTriggerEnter(
        *Volume("FinalCheckpoint", {0, 50, 0})->gameObject().GetComponent<Collider>());
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(gm->Endpts.size(), 1u);

    RunFor(2.1);
    EXPECT_NEAR(glm::distance(racer->transform().position(), ends[0]->position()), 0.0f, 1e-2f);
    EXPECT_TRUE(anim->GetBool("Stand"));
    EXPECT_TRUE(anim->applyRootMotion);
    EXPECT_FALSE(table->activeSelf());
    RunFor(1.0);
    EXPECT_TRUE(table->activeSelf());
    EXPECT_EQ(table->transform().GetChild(0)->GetChild(1)->gameObject().GetComponent<Text>()->text,
              "You");
}

// The racer's ragdoll falls on any crash and gets up on the revive; only a crash from a collision
// asks the reviver for a second chance (asked again, the reviver would lose the race). Either part
// may be missing.
TEST_F(PlayerTest, RagdollAndReviverOnTheRacerHearTheCrash) {
    RagdollController* ragdoll = nullptr;
    PlayerReviver* reviver = nullptr;
    addToRacer = [&](GameObject& go) {
        ragdoll = go.AddComponent<RagdollController>();
        reviver = go.AddComponent<PlayerReviver>();
    };
    Build({Volume("Checkpoint", {0, 0, 300})});
    // The ragdoll's switch shows on the figure's animator: on while animated, off as a ragdoll.
    const auto ragdolled = [&] { return !anim->enabled(); };
    const auto lost = [] {
        return GameManager::Instance().CurrentGameState == GameManager::GameState::GameLoose;
    };
    EXPECT_FALSE(ragdolled());
    Volume("Untagged", {0, 0, 20}, false);
    ASSERT_TRUE(RunUntil([&] { return player->isDead; }, 120));
    EXPECT_TRUE(ragdolled());
    EXPECT_TRUE(reviver->hasRevived) << "the collision asked for a second chance";
    EXPECT_FALSE(lost());
    player->Revive({0, 0, -50}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(ragdolled());
    player->PlayerDead(false);  // not from a collision: no second chance asked
    EXPECT_TRUE(ragdolled());
    EXPECT_FALSE(lost()) << "a crash not from a collision asked the reviver again";

    // Taken off mid-race, both are skipped from then on.
    player->Revive({0, 0, -50}, glm::quat(1, 0, 0, 0));
    Destroy(ragdoll);
    Destroy(reviver);
    RunFrames(1);
    player->PlayerDead(true);
    EXPECT_TRUE(player->isDead);
    EXPECT_FALSE(flight->enabled());
    EXPECT_FALSE(lost());
}

TEST_F(PlayerTest, RaceTimeRunsOnRealTimeThroughPausesAndRevives) {
    Build({Volume("Checkpoint", {0, 500, 0})});
    flight->SetEnabled(false);
    world().time().timeScale = 0.01f;  // the pause panel
    RunFor(30);
    world().time().timeScale = 1;
    player->PlayerDead(true);
    RunFor(5);
    player->Revive({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(log.Contains("✅ Revive complete."));
    RunFor(30.4);
    player->ReachedEnd();
    EXPECT_EQ(player->Data.Time, "01:05");
}

TEST_F(PlayerTest, ReviveRestoresTheRacerAtThePose) {
    Build({Volume("Checkpoint", {0, 0, 300})});
    Volume("Untagged", {0, 0, 20}, false);
    ASSERT_TRUE(RunUntil([&] { return player->isDead; }, 120));
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    player->Revive({5, 5, 5}, facing);
    EXPECT_FALSE(player->isDead);
    EXPECT_NEAR(glm::distance(racer->transform().position(), glm::vec3(5)), 0.0f, 1e-4f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FALSE(explosion->activeSelf());
    EXPECT_TRUE(jetpack->activeSelf());
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(player->SW.IsRunning());
}

// Once the race is decided for the player nothing it meets changes the outcome; the rivals go on.
TEST_F(PlayerTest, NothingChangesOnADecidedLevel) {
    Transform* cp = Volume("Checkpoint", {0, 0, 20});
    Transform* final = Volume("FinalCheckpoint", {0, 0, 40});
    Volume("Untagged", {0, 0, 60}, false);
    Build({cp, final}, 0, 2);
    GameObject* pathGo = GameObject::Create("Path");
    auto* path = pathGo->AddComponent<SplinePath>([](SplinePath& p) {
        p.SetPoints({{30, 0, 0}, {30, 0, 400}});
    });
    GameObject* finish = GameObject::Create("FinishLine");
    finish->SetTag("FinishLine");
    finish->transform().SetPosition({30, 0, 60});
    finish->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({10, 10, 2}); });
    GameObject* rivalGo = GameObject::Create("Rival");
    rivalGo->transform().SetPosition({30, 0, 0});
    rivalGo->AddComponent<SplineFollower>([&](SplineFollower& f) {
        f.SetPath(path);
        f.SetSpeed(20);
    });
    AI* rival = rivalGo->AddComponent<AI>();

    GameManager::Instance().GameLoose(0);  // the countdown ran out
    // Through the checkpoint and the final one, then against the wall.
    RunFor(3);
    EXPECT_GT(racer->transform().position().z, 50);
    EXPECT_EQ(gm->CurrentCheckpoint, 0);
    EXPECT_FALSE(player->HasFinished());
    EXPECT_FALSE(player->isDead);
    EXPECT_EQ(Coins(), 1000);
    player->PlayerDead(true);
    EXPECT_FALSE(player->isDead);
    // The game manager still warns of a loss reported twice.
    gm->OnTimerEnd();
    EXPECT_TRUE(log.Contains("Game loose is being called multiple times !"));
    // The rival finishes and takes its end point.
    ASSERT_TRUE(RunUntil([&] { return rival->IsEnded; }, 300));
    EXPECT_EQ(gm->Endpts.size(), 1u);
}

TEST_F(PlayerTest, AfterTheFinishContactsAndTheCountdownEndChangeNothing) {
    Build({Volume("FinalCheckpoint", {0, 0, 30})});
    ASSERT_TRUE(RunUntil([&] { return player->HasFinished(); }, 120));
    Volume("Untagged", racer->transform().position(), false);
    RunFrames(5);
    EXPECT_FALSE(player->isDead);
    gm->OnTimerEnd();
    EXPECT_FALSE(Lost());
    EXPECT_EQ(Coins(), 1500);
}

TEST_F(PlayerTest, WithoutAnEndPointTheFinisherStaysAndStillStands) {
    Build({Volume("FinalCheckpoint", {0, 0, 30})}, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return player->HasFinished(); }, 120));
    const glm::vec3 at = racer->transform().position();
    EXPECT_TRUE(log.Contains("no end point"));
    RunFor(2.5);
    EXPECT_NEAR(glm::distance(racer->transform().position(), at), 0.0f, 1e-3f);
    EXPECT_TRUE(anim->GetBool("Stand"));
    EXPECT_EQ(Coins(), 1500);
}
