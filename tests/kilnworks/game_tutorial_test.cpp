#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kilnworks/game_manager.h"
#include "kilnworks/game_tutorial.h"
#include "kit_fixture.h"
#include "ui_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::GameObject;
using engine::LogLevel;
using engine::Rect;
using engine::RectTransform;
using engine::Time;
using test_support::MakeRect;

namespace {

// A level's interface: a HUD with three targets and an overlay holding one instruction view per
// step, each with its own button. `ids` are the steps' QueueIDs, in list order.
struct Level {
    GameObject* hud = nullptr;
    GameObject* overlay = nullptr;
    std::vector<GameObject*> targets, instructions, buttons;
    GameTutorial* tutorial = nullptr;
};

Level BuildLevel(const std::vector<int>& ids, float timeScale) {
    Level l;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    l.hud = MakeRect(canvas, "HUD", {100, 100, 1000, 200});
    l.overlay = MakeRect(canvas, "Overlay", {0, 0, 1920, 1080});
    l.overlay->AddComponent<engine::Image>();
    GameObject* go = GameObject::Create("Tutorial");
    l.tutorial = go->AddComponent<GameTutorial>([&](GameTutorial& t) {
        t.TimeScale = timeScale;
        t.TutorialPanel = l.overlay;
        for (size_t i = 0; i < ids.size(); ++i) {
            const float x = 200.0f * static_cast<float>(i);
            l.targets.push_back(MakeRect(l.hud, "Target" + std::to_string(i), {x, 20, 150, 60}));
            GameObject* view =
                MakeRect(l.overlay, "Step" + std::to_string(i), {600, 500, 400, 300});
            GameObject* button = MakeRect(view, "Next", {100, 20, 200, 80});
            button->AddComponent<engine::Image>();
            button->AddComponent<engine::Button>();
            l.instructions.push_back(view);
            l.buttons.push_back(button);
            t.Instructions.push_back({ids[i], view, &l.targets.back()->transform(), nullptr});
        }
    });
    return l;
}

class GameTutorialTest : public KitTest {
  protected:
    GameTutorialTest() {
        GameManager::Instance().Objectives = 10;
        RunFrames(1);
    }
    static int Reported() { return 10 - GameManager::Instance().Objectives; }
    void Press(GameObject* button) {
        const Rect r = RectTransform::Of(*button)->worldRect();
        engine::EventSystem::current().Click({r.x + r.width / 2, r.y + r.height / 2});
        RunFrames(1);
    }
    // Frames until `seconds` of game time have passed.
    void RunGame(float seconds) {
        const float end = Time::time() + seconds;
        RunUntil([&] { return Time::time() >= end - 1e-4f; });
    }
};

}  // namespace

// Three steps through their buttons: each shows after a second of game time with its target
// lifted above the overlay and the game stopped, goes back in place when pressed, and only the
// third press reports the objective.
TEST_F(GameTutorialTest, StepsShowAfterTheDelayLiftTheirTargetAndCompleteAfterTheLast) {
    Level l = BuildLevel({1, 2, 3}, 0.0f);
    RunFrames(1);
    std::vector<Rect> rects;
    for (GameObject* t : l.targets) rects.push_back(RectTransform::Of(*t)->worldRect());
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step + 1);
        RunGame(0.9f);
        EXPECT_FALSE(l.overlay->activeSelf()) << "the delay runs on game time first";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        RunGame(0.2f);
        ASSERT_TRUE(l.overlay->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(l.instructions[i]->activeSelf(), i == step);
        GameObject* target = l.targets[step];
        EXPECT_EQ(target->transform().parent(), &l.overlay->transform());
        EXPECT_EQ(RectTransform::Of(*target)->worldRect(), rects[step]);
        const float frozen = Time::time();
        RunFrames(30);
        EXPECT_EQ(Time::time(), frozen) << "the game stands still while a step shows";

        Press(l.buttons[step]);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(l.overlay->activeSelf());
        EXPECT_EQ(target->transform().parent(), &l.hud->transform());
        const Rect back = RectTransform::Of(*target)->worldRect();
        EXPECT_NEAR(back.x, rects[step].x, 1e-3);
        EXPECT_NEAR(back.y, rects[step].y, 1e-3);
        EXPECT_EQ(Reported(), step == 2 ? 1 : 0);
    }
    // A call after the end reports again.
    l.tutorial->QueueInstruction();
    EXPECT_EQ(Reported(), 2);
}

TEST_F(GameTutorialTest, ATutorialWithNoStepsReportsOnItsFirstFrame) {
    BuildLevel({}, 0.0f);
    RunFrames(1);
    EXPECT_EQ(Reported(), 1);
}

// Steps are matched by number: ids out of order show in number order with a warning, and a
// number no step carries shows the overlay with no instruction.
TEST_F(GameTutorialTest, StepsFollowTheirNumbersAndAGapShowsAnEmptyOverlay) {
    Level l = BuildLevel({2, 4}, 1.0f);
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "QueueIDs are not 1 to 2"));
    RunGame(1.1f);
    EXPECT_TRUE(l.overlay->activeSelf());
    EXPECT_FALSE(l.instructions[0]->activeSelf());
    EXPECT_FALSE(l.instructions[1]->activeSelf());
    l.tutorial->QueueInstruction();  // what a button would do; none is on show
    RunGame(1.1f);
    EXPECT_TRUE(l.instructions[0]->activeSelf()) << "number 2 second";
    Press(l.buttons[0]);
    EXPECT_EQ(Reported(), 1);
}

// A step missing its button, target or view is named by its number, and only that wiring is
// skipped; the other steps still run.
TEST_F(GameTutorialTest, AStepWithAMissingPartIsReportedByItsNumber) {
    Level l = BuildLevel({1, 2, 3}, 1.0f);
    engine::Destroy(l.buttons[0]->GetComponent<engine::Button>());
    l.tutorial->Instructions[1].TargetObject = nullptr;
    engine::Destroy(l.instructions[2]);
    l.tutorial->Instructions[2].Instruction = nullptr;
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "step 1 has no button"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "step 2 has no TargetObject"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "step 3 has no Instruction"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    RunGame(1.1f);
    Press(l.buttons[0]);
    EXPECT_TRUE(l.overlay->activeSelf()) << "step 1 has no button to press";
    l.tutorial->QueueInstruction();
    RunGame(1.1f);
    EXPECT_TRUE(l.instructions[1]->activeSelf());
    Press(l.buttons[1]);
    RunGame(1.1f);
    EXPECT_TRUE(l.overlay->activeSelf()) << "step 3 shows the overlay alone";
    l.tutorial->QueueInstruction();
    EXPECT_EQ(Reported(), 1);
}
