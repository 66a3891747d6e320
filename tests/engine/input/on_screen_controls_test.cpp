/*
 * Presses, drags and releases an on-screen joystick and button through the event system and checks
 * what game code reads from them by name. The fixture builds a canvas with both controls and a
 * separate object whose component samples them in Update. Each test sends pointer events between
 * frames, runs a frame and looks at the latest sample, so a change shows in the first frame after
 * the event. Pointer ids stand for fingers and tie a control to the finger that pressed it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_controls.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/ui/ui.h"
#include "test_world.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
// Samples the controls in Update the way a flight controller does.
class ControlReader : public Component {
  public:
    struct Frame {
        glm::vec2 stick;
        bool boostDown, boostHeld, boostUp;
    };
    // One sample per frame, taken in Update, so an edge that lasts a single frame is seen in
    // exactly one entry.
    std::vector<Frame> frames;
    void Update() override {
        frames.push_back({{OnScreenInput::GetJoystickHorizontal("Move Joystick"),
                           OnScreenInput::GetJoystickVertical("Move Joystick")},
                          OnScreenInput::GetButtonDown("Boost"),
                          OnScreenInput::GetButton("Boost"),
                          OnScreenInput::GetButtonUp("Boost")});
    }
    // Needs at least one frame to have run, since back() on an empty vector is undefined.
    const Frame& last() const { return frames.back(); }
};
}  // namespace

// A touch-control panel on a screen canvas: a stick in the lower left (centre 200, 200, half size
// 100) and a boost button in the lower right.
class OnScreenControlsTest : public WorldTest {
  protected:
    OnScreenControlsTest() {
        // The rectangles below and the pointer positions in the tests are both given in pixels of
        // this screen.
        Screen::SetResolution(1920, 1080);
        canvas = GameObject::Create("Controls");
        canvas->AddComponent<Canvas>();
        panelGroup = canvas->AddComponent<CanvasGroup>();
        GameObject* stickGo = MakeRect("Stick", {100, 100, 200, 200});
        stick = stickGo->AddComponent<OnScreenJoystick>(
            [](OnScreenJoystick& j) { j.controlName = "Move Joystick"; });
        // A child of the stick with a RectTransform of its own, whose anchoredPosition the tests
        // read as the offset from the stick's centre.
        knob = GameObject::Create("Knob");
        knob->transform().SetParent(&stickGo->transform(), false);
        RectTransform::Require(*knob);
        stick->SetHandle(knob);
        // Covers x from 1700 to 1820 and y from 100 to 220, so the presses at (1750, 150) land
        // inside it.
        boost =
            MakeRect("Boost", {1700, 100, 120, 120})
                ->AddComponent<OnScreenButton>([](OnScreenButton& b) { b.controlName = "Boost"; });
        // Kept outside the canvas on purpose of the hiding test: it goes on sampling while the
        // controls are inactive.
        reader = GameObject::Create("Racer")->AddComponent<ControlReader>();
    }

    GameObject* MakeRect(const std::string& name, Rect r) {
        GameObject* go = test_support::MakeRect(canvas, name, r);
        go->AddComponent<Image>();
        return go;
    }
    EventSystem& events() { return EventSystem::current(); }

    GameObject* canvas;
    CanvasGroup* panelGroup;
    OnScreenJoystick* stick;
    GameObject* knob;
    OnScreenButton* boost;
    ControlReader* reader;
};

TEST_F(OnScreenControlsTest, StickFollowsItsFingerInsideTheUnitCircle) {
    struct Step {
        const char* what;
        glm::vec2 at;
        glm::vec2 expect;
    };
    // The stick value is the offset from (200, 200) divided by 100 and cut to length 1. At (250,
    // 200) it is 0.5; at (400, 400) the offset (2, 2) is scaled back to 0.7071 on each axis, so a
    // diagonal is no stronger than a straight push.
    const Step steps[] = {{"press right of centre", {250, 200}, {0.5f, 0}},
                          {"drag far right", {600, 200}, {1, 0}},
                          {"drag up", {200, 250}, {0, 0.5f}},
                          {"drag to the corner", {400, 400}, {0.7071f, 0.7071f}},
                          {"drag down-left", {150, 150}, {-0.5f, -0.5f}}};
    bool first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Only the first step presses. The others drag the same finger, even outside the stick's
        // rectangle, so the steps have to run in this order.
        if (first)
            events().PointerDown(3, s.at);
        else
            events().PointerMove(3, s.at);
        first = false;
        RunFrames(1);
        EXPECT_NEAR(reader->last().stick.x, s.expect.x, 1e-3f);
        EXPECT_NEAR(reader->last().stick.y, s.expect.y, 1e-3f);
    }
    // The knob moves in pixels, not in stick units: the last step was at (150, 150), 50 left of
    // and 50 below the centre.
    EXPECT_EQ(RectTransform::Of(*knob)->anchoredPosition, glm::vec2(-50, -50));
    events().PointerUp(3, {150, 150});
    RunFrames(1);
    EXPECT_EQ(reader->last().stick, glm::vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(RectTransform::Of(*knob)->anchoredPosition, glm::vec2(0, 0));
}

// Steering and boosting with two fingers: each control answers only its own finger, and the
// button reports down, held and up in the frames they happen.
TEST_F(OnScreenControlsTest, StickAndButtonWithTwoFingers) {
    events().PointerDown(1, {290, 200});
    RunFrames(1);
    events().PointerDown(2, {1750, 150});
    RunFrames(1);
    EXPECT_TRUE(reader->last().boostDown);
    EXPECT_TRUE(reader->last().boostHeld);
    // Finger 1 is 90 right of the centre, hence 0.9. The press of finger 2 far to the right has
    // not pulled the stick along.
    EXPECT_NEAR(reader->last().stick.x, 0.9f, 1e-4f);
    RunFrames(1);
    EXPECT_FALSE(reader->last().boostDown);
    EXPECT_TRUE(reader->last().boostHeld);
    events().PointerMove(2, {1760, 160});  // the boost finger moves: the stick stays
    events().PointerUp(1, {290, 200});
    RunFrames(1);
    EXPECT_EQ(reader->last().stick, glm::vec2(0, 0));
    EXPECT_TRUE(reader->last().boostHeld);
    events().PointerUp(2, {1760, 160});
    RunFrames(1);
    EXPECT_TRUE(reader->last().boostUp);
    // In the frame of the release, up is true and held already false; a frame later up is gone as
    // well.
    EXPECT_FALSE(reader->last().boostHeld);
    RunFrames(1);
    EXPECT_FALSE(reader->last().boostUp);

    // A tap inside one frame: down and up in that frame.
    events().Click({1750, 150}, 4);
    RunFrames(1);
    EXPECT_TRUE(reader->last().boostDown);
    EXPECT_TRUE(reader->last().boostUp);
    // Held tells the state when sampled, and by then the finger is up. Code that polls only
    // GetButton would miss such a quick tap, which shows in the two edges alone.
    EXPECT_FALSE(reader->last().boostHeld);
}

TEST_F(OnScreenControlsTest, HiddenOrBlockedControlsTakeNoPress) {
    // A panel made non-interactable swallows presses.
    panelGroup->interactable = false;
    events().PointerDown(1, {1750, 150});
    RunFrames(1);
    EXPECT_FALSE(reader->last().boostHeld);
    // Lifts the finger while the panel is still blocked, so that id 1 is free for a new press
    // below.
    events().PointerUp(1, {1750, 150});
    panelGroup->interactable = true;
    RunFrames(1);

    // Hidden while held: released in that frame, gone from the lookup afterwards.
    events().PointerDown(1, {1750, 150});
    events().PointerDown(2, {200, 300});
    RunFrames(1);
    ASSERT_TRUE(reader->last().boostHeld);
    canvas->SetActive(false);
    // Read before any frame has run: hiding the canvas releases the button at once instead of
    // waiting for the finger to lift.
    EXPECT_TRUE(OnScreenInput::GetButtonUp("Boost"));
    RunFrames(1);
    // The reader ran after the canvas was hidden and sees plain released values. Reading a control
    // by name while it is hidden gives false or zero, not an error.
    EXPECT_FALSE(reader->last().boostUp);
    EXPECT_FALSE(reader->last().boostHeld);
    EXPECT_EQ(reader->last().stick, glm::vec2(0, 0));
    EXPECT_EQ(OnScreenInput::FindButton("Boost"), nullptr);
    EXPECT_EQ(OnScreenInput::FindJoystick("Move Joystick"), nullptr);
    canvas->SetActive(true);
    // Showing the panel again registers the same button object under its name, with no setup
    // repeated.
    EXPECT_EQ(OnScreenInput::FindButton("Boost"), boost);
    EXPECT_FALSE(OnScreenInput::GetButton("Roll Left"));  // no such control: released
}
