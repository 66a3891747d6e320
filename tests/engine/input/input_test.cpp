/*
 * Feeds keys, axes, mouse and touches through a scripted source and checks what game code reads
 * from Input. A test changes the script between frames, runs frames so that the input system takes
 * the change in, and then reads the result. The recurring rule is that edges such as key down, key
 * up and the touch phases belong to a single frame, while held state and raw axis values last as
 * long as the input does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "test_world.h"

using namespace engine;

class InputTest : public WorldTest {
  protected:
    // Initialised after the base fixture has been constructed, as base classes come first, so the
    // fixture's world is there when the source is asked for.
    ScriptedInputSource& script = Input::Scripted();
};

namespace {
// What Update saw of a key in each frame: down, held, up.
class KeyWatcher : public Component {
  public:
    struct Seen {
        bool down, held, up, any;
    };
    // One entry for each frame run; entry i belongs to frame i + 1.
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back({Input::GetKeyDown(KeyCode::LeftShift), Input::GetKey(KeyCode::LeftShift),
                          Input::GetKeyUp(KeyCode::LeftShift), Input::anyKeyDown()});
    }
};
}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
    // A quiet frame first, to show that nothing is reported before the press.
    RunFrames(1);
    script.Press(KeyCode::LeftShift);
    RunFrames(2);
    script.Release(KeyCode::LeftShift);
    RunFrames(2);
    ASSERT_EQ(w->frames.size(), 5u);
    // The columns are down, held, up and any. The press falls between frames 1 and 2 and so shows
    // in row 1. The last column is an edge too: it is false again in row 2 although the key is
    // still held. In the release frame, row 3, held is already false.
    const bool expect[5][4] = {{false, false, false, false},
                               {true, true, false, true},
                               {false, true, false, false},
                               {false, false, true, false},
                               {false, false, false, false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->frames[i].down, expect[i][0]);
        EXPECT_EQ(w->frames[i].held, expect[i][1]);
        EXPECT_EQ(w->frames[i].up, expect[i][2]);
        EXPECT_EQ(w->frames[i].any, expect[i][3]);
    }
}

TEST_F(InputTest, KeyAxesEaseWhileRawJumps) {
    script.Press(KeyCode::D);
    RunFrames(10);  // 10/60 s at 3 units/s
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    // At 3 units a second this would reach 2.0, so the value must be clamped at 1.
    RunFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // Reversing snaps through zero first; both keys cancel out.
    script.Release(KeyCode::D);
    script.Press(KeyCode::LeftArrow);
    RunFrames(1);
    // The axis stood at 1 and drops straight to 0 when the direction turns. One frame then adds
    // 3/60, which gives -0.05 and not 0.95.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    script.Press(KeyCode::RightArrow);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    // Released, gravity brings it back.
    script.Release(KeyCode::LeftArrow);
    script.Release(KeyCode::RightArrow);
    RunFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    struct Case {
        const char* axis;
        KeyCode key;
        float raw;
    };
    const Case cases[] = {{"Vertical", KeyCode::W, 1}, {"Vertical", KeyCode::DownArrow, -1},
                          {"Roll", KeyCode::Q, -1},    {"Roll", KeyCode::E, 1},
                          {"Hover", KeyCode::R, 1},    {"Hover", KeyCode::F, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        script.Press(c.key);
        RunFrames(1);
        // One frame is enough for the raw value, which does not ease.
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.raw);
        script.Release(c.key);
        // Gives the eased value time to fall back to 0, as the next case may use the same axis
        // with the opposite key.
        RunFrames(40);
    }
}

TEST_F(InputTest, ScriptedAnalogAxisAndMouse) {
    script.SetAxis("Horizontal", -0.4f);
    script.SetMousePosition({100, 50});
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.4f);
    // An analog value is taken as it is: it arrives in full after one frame, without the easing
    // that keys get.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.0f);  // 100 px at 0.1 a pixel
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 5.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 50));
    script.Press(KeyCode::RightArrow);  // a held key beats a smaller analog value
    script.SetMouseButton(0, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The mouse axes give movement since the last frame, not position. The pointer has not moved,
    // so they read 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::anyKeyDown());
    script.SetMouseButton(0, false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchPhasesFollowTheFingers) {
    // 7 is the finger's id, while GetTouch takes a place in the list of current touches.
    script.SetTouch(7, {10, 10});
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    script.SetTouch(7, {15, 10});
    script.SetTouch(8, {300, 40});
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The distance moved since the last frame: from (10, 10) to (15, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    script.EndTouch(7);
    RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The ended finger stays in the list for one more frame but now comes after the live one, so
    // finger 7 has gone from index 0 to 1. Code that follows a finger over several frames has to
    // go by fingerId, not by index.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a warning, an empty touch
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no touch 5"));
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneError) {
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    // Two failed reads, through both functions, but only one error: a name is reported once and
    // not on each frame that polls it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The earlier failure is not remembered against the name: once defined, the axis works. The
    // first key pulls toward -1, the second toward 1.
    InputSystem::Current().DefineAxis({"Throttle", AxisDef::Type::Keys, KeyCode::Z, KeyCode::X});
    script.Press(KeyCode::X);
    RunFrames(1);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 1.0f);
}
