/*
 * Runs rival racers down a small simulated course and checks finishing order, recorded times,
 * speed changes and gate positions. Each test first builds the race manager, which holds the gate
 * records and the end points, then any gates, then the rivals, and steps frames until a condition
 * or a time is reached. Rivals share the manager's state: a gate's count gives out places, and its
 * list of end points shrinks as rivals finish. Expected times follow from speed and distance, so
 * moving the finish line or changing a speed changes them too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/spline_follower.h"
#include "engine/anim/spline_path.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "race/ai.h"
#include "race/the_game_manager.h"
#include "test_world.h"

using namespace engine;

// Rivals on straight paths along +z from the origin, a finish line across the course at z = 100
// and position gates where a test puts them.
class RivalTest : public WorldTest {
  protected:
    static constexpr float kFinishZ = 100.0f;

    RivalTest() {
        // A fixed seed makes the random speed draws repeat from run to run.
        Random::InitState(7);
        GameObject* finish = GameObject::Create("FinishLine");
        finish->SetTag("FinishLine");
        finish->transform().SetPosition({0, 0, kFinishZ});
        finish->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 20, 2}); });
    }

    // Sets up records only: `gates` sizes the manager's list, while the colliders that rivals meet
    // come from MakeGate. The two numbers may differ, and one test depends on that.
    void MakeManager(int gates, int endPoints) {
        gm = GameObject::Create("Race Manager")
                 ->AddComponent<TheGameManager>([&](TheGameManager& m) {
                     m.P_Triggers.assign(static_cast<size_t>(gates), PositionTriggers{});
                     for (int i = 0; i < endPoints; ++i) {
                         GameObject* e = GameObject::Create("End " + std::to_string(i));
                         // At x = 200 and beyond, well outside the 60-wide finish box, so a rival
                         // found at an end point cannot have got there along its path.
                         e->transform().SetPosition({200.0f + 10.0f * static_cast<float>(i), 0, 0});
                         m.Endpts.push_back(&e->transform());
                     }
                     // A copy, because rivals use up the manager's own list and the tests still
                     // need the positions afterwards.
                     ends = m.Endpts;
                 });
    }

    void MakeGate(float z) {
        GameObject* g = GameObject::Create("Gate");
        g->SetTag("PositionTrigger");
        g->transform().SetPosition({0, 0, z});
        g->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetIsTrigger(true);
            // 60 wide, so it spans x from -30 to 30 and covers the lanes the tests use, -10 to 10.
            b.SetSize({60, 20, 4});
        });
    }

    // Builds the path, the animated child model and the follower before adding the AI. The AI's
    // SplineController and Anim are not set here, though the tests read them. The path runs to z =
    // 400, far past the finish at 100, so a rival that stops near the finish has not simply run
    // out of path.
    AI* MakeRival(const std::string& name, float x, float speed,
                  AI::AI_Type difficulty = AI::AI_Type::Easy) {
        GameObject* pathGo = GameObject::Create(name + " Path");
        auto* path = pathGo->AddComponent<SplinePath>([&](SplinePath& p) {
            p.SetPoints({{x, 0, 0}, {x, 0, 400}});
        });
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({x, 0, 0});
        GameObject* model = GameObject::Create("Model");
        model->transform().SetParent(&go->transform(), false);
        model->AddComponent<Animator>();
        go->AddComponent<SplineFollower>([&](SplineFollower& f) {
            f.SetPath(path);
            f.SetSpeed(speed);
        });
        return go->AddComponent<AI>([&](AI& a) {
            a.Data.SkyrunnerName = name;
            a.AI_Difficulty = difficulty;
        });
    }

    TheGameManager* gm = nullptr;
    std::vector<Handle<Transform>> ends;
};

TEST_F(RivalTest, RivalsFinishInPathOrderAndTakeTheEndPointsInTurn) {
    MakeManager(0, 3);
    AI* fast = MakeRival("Fast", -10, 30);
    AI* slow = MakeRival("Slow", 0, 20);
    AI* middle = MakeRival("Middle", 10, 25);
    // The finish is seen 25 units ahead: at z = 75, well inside the first 5 s for all three.
    std::vector<std::string> order;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Slow is listed before Middle, so the expected order cannot come from the order of
            // this list. The search keeps a rival that stays ended from being added again each
            // frame.
            for (AI* a : {fast, slow, middle})
                if (a->IsEnded &&
                    std::find(order.begin(), order.end(), a->Data.SkyrunnerName) == order.end())
                    order.push_back(a->Data.SkyrunnerName);
            return order.size() == 3;
        },
        60 * 5));
    EXPECT_EQ(order, (std::vector<std::string>{"Fast", "Middle", "Slow"}));
    // 75 units at 30 a second take 2.5 s, and at 20 a second 3.75 s; the text keeps whole seconds.
    // Middle needs 3.0 s, right on the edge between two texts, so its time is not checked.
    EXPECT_EQ(fast->Data.Time, "00:02");
    EXPECT_EQ(slow->Data.Time, "00:03");
    EXPECT_TRUE(gm->Endpts.empty());

    RunFor(1.2);
    // The numbers index the end points in finishing order, not in the order the rivals were made.
    const std::pair<AI*, int> expected[] = {{fast, 0}, {middle, 1}, {slow, 2}};
    for (auto [rival, end] : expected) {
        SCOPED_TRACE(rival->Data.SkyrunnerName);
        EXPECT_NEAR(glm::distance(rival->transform().position(), ends[end]->position()), 0.0f,
                    1e-3f);
        EXPECT_TRUE(rival->SplineController->IsStopped());
        EXPECT_FALSE(rival->SplineController->enabled());
        EXPECT_TRUE(rival->Anim->GetBool("Stand"));
    }
    // The follower's speed routine goes on after the finish but moves nobody.
    RunFor(6);
    EXPECT_NEAR(glm::distance(fast->transform().position(), ends[0]->position()), 0.0f, 1e-3f);
}

TEST_F(RivalTest, SpeedFollowsTheDifficultyEveryFiveSeconds) {
    MakeManager(0, 3);
    AI* easy = MakeRival("Easy", -10, 3);
    AI* hard = MakeRival("Hard", 10, 3, AI::AI_Type::Difficult);
    // Stops just short of the first change; the 0.2 s after it cross the 5 s mark. Later steps of
    // 5 s keep each sample about 0.1 s after a change.
    RunFor(4.9);
    EXPECT_EQ(easy->SplineController->speed(), 3.0f);
    EXPECT_EQ(hard->SplineController->speed(), 3.0f);
    RunFor(0.2);
    EXPECT_EQ(easy->SplineController->speed(), 35.0f);

    // Collects the speeds seen, to show that the hard rival's speed varies: forty equal draws out
    // of five values would be next to impossible.
    std::set<float> drawn;
    for (int period = 0; period < 40; ++period) {
        const float s = hard->SplineController->speed();
        EXPECT_TRUE(s == 40 || s == 41 || s == 42 || s == 43 || s == 44) << s;
        drawn.insert(s);
        // Keep them short of the finish line: only the routine is under test here.
        easy->SplineController->SetDistance(0);
        hard->SplineController->SetDistance(0);
        RunFor(5.0);
    }
    EXPECT_GT(drawn.size(), 1u);
    EXPECT_EQ(easy->SplineController->speed(), 35.0f);
}

TEST_F(RivalTest, GatesAreCountedOnceEachWithTheResultOneGateBehind) {
    MakeManager(2, 2);
    MakeGate(30);
    MakeGate(60);
    AI* first = MakeRival("First", -10, 30);
    AI* second = MakeRival("Second", 10, 15);

    // Both have the first gate in view; the second gate is not yet within 25 units of either.
    ASSERT_TRUE(RunUntil([&] { return second->TriggerCount == 1; }, 60 * 3));
    ASSERT_EQ(first->TriggerCount, 1);
    EXPECT_EQ(first->CurrentPosition, 1);
    // Still 0 after one gate: the result takes a gate's place only when the next gate is counted,
    // as the checks after the second gate show.
    EXPECT_EQ(first->Data.position, 0);
    EXPECT_EQ(second->CurrentPosition, 2);
    EXPECT_EQ(second->Data.position, 0);
    // The gate stays in the ray for many steps and is still counted once per rival.
    RunFrames(20);
    // The count is the next place to give out, starting at 1, so two rivals leave it at 3.
    EXPECT_EQ(gm->P_Triggers[0].count, 3);

    ASSERT_TRUE(RunUntil([&] { return second->TriggerCount == 2; }, 60 * 5));
    EXPECT_EQ(first->Data.position, 1);
    EXPECT_EQ(first->CurrentPosition, 1);
    EXPECT_EQ(second->Data.position, 2);
    EXPECT_EQ(second->CurrentPosition, 2);
    EXPECT_EQ(gm->P_Triggers[1].count, 3);
    EXPECT_EQ(first->Passed.size(), 2u);
}

TEST_F(RivalTest, GatesBeyondTheRecordsAreIgnored) {
    // One record for two gate objects: the second gate has nothing to count into.
    MakeManager(1, 1);
    MakeGate(30);
    MakeGate(60);
    AI* rival = MakeRival("Rival", 0, 30);
    RunFor(3.5);
    ASSERT_TRUE(rival->IsEnded);
    EXPECT_EQ(rival->TriggerCount, 1);
    EXPECT_EQ(rival->CurrentPosition, 1);
    // Had the second gate counted, this would have become 1, the place from the first gate.
    EXPECT_EQ(rival->Data.position, 0);
    EXPECT_EQ(gm->P_Triggers[0].count, 2);
}

TEST_F(RivalTest, WithoutAnEndPointTheFinisherStaysWhereItIs) {
    // First finishes at about 2.5 s and takes the only end point; Second arrives at about 3.75 s
    // and finds the list empty.
    MakeManager(0, 1);
    AI* first = MakeRival("First", -10, 30);
    AI* second = MakeRival("Second", 10, 20);
    ASSERT_TRUE(RunUntil([&] { return second->IsEnded; }, 60 * 5));
    const glm::vec3 stopped = second->transform().position();
    EXPECT_TRUE(log.Contains("no end point"));
    // Long enough to pass the speed change at 5 s, which must not set the stopped rival moving
    // again.
    RunFor(2);
    EXPECT_NEAR(glm::distance(second->transform().position(), stopped), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(first->transform().position(), ends[0]->position()), 0.0f, 1e-3f);
    EXPECT_EQ(second->Data.Time, "00:03");
    EXPECT_TRUE(second->Anim->GetBool("Stand"));
}
