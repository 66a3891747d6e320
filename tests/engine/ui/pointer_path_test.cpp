/*
 * Follows pointer input from a screen position to the callback it ends in: which object is hit,
 * which handler on it or above it takes the press, and when a press becomes a click or a drag. The
 * sorting test asks the event system for hits directly; the others send pointer events and check
 * what the widgets received. Events are queued and take effect when a frame runs, so assertions on
 * their outcome come after that frame. Rectangles are x, y, width, height.
 */
#include <functional>
#include <stdexcept>

#include "ui_fixture.h"

using engine::Button;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::Rect;

namespace {

// A button on a screen canvas, a full-screen cover on a canvas above it, and a parent panel with
// a canvas group between the screen canvas and the button.
struct Screen {
    GameObject* canvas;
    GameObject* panel;
    CanvasGroup* panelGroup;
    Button* button;
    GameObject* coverCanvas;
    // Same object as coverCanvas, so deactivating the cover takes its canvas out as well.
    GameObject* cover;
    CanvasGroup* coverGroup;
    // Raised by the click listener through a reference, so the Screen has to stay in place while
    // its button can still be clicked.
    int clicks = 0;
};

}  // namespace

class PointerPathTest : public UiTest {
  protected:
    // Leaves the click listener to the caller: one added here would count into this local Screen,
    // while the test reads the one it was handed back.
    Screen Build() {
        Screen s;
        s.canvas = MakeCanvas("Screen", 0);
        s.panel = MakeRect(s.canvas, "Panel", {0, 0, 1920, 1080});
        s.panelGroup = s.panel->AddComponent<CanvasGroup>();
        s.button = MakeWidget<Button>(s.panel, "Play", {100, 100, 200, 80});
        s.coverCanvas = MakeCanvas("Fader", 100);
        s.cover = s.coverCanvas;
        // The image sits on the canvas object itself, and a root canvas spans the screen, so the
        // cover lies over the button.
        s.cover->AddComponent<Image>();
        s.coverGroup = s.cover->AddComponent<CanvasGroup>();
        // The cases start from a click that works; the first one changes nothing and relies on
        // this.
        s.coverGroup->blocksRaycasts = false;  // clear cover: lets touches through
        return s;
    }
};

TEST_F(PointerPathTest, ClickReachesButtonOnlyThroughAnOpenChain) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> setup;
        bool clicked;
    };
    const Case cases[] = {
        {"open chain", [](Screen&) {}, true},
        {"cover on a higher canvas blocks", [](Screen& s) { s.coverGroup->blocksRaycasts = true; },
         false},
        {"clear cover that blocks still catches it",
         [](Screen& s) {
             // Being invisible does not exempt the cover: blocksRaycasts decides, not alpha.
             s.coverGroup->alpha = 0;
             s.coverGroup->blocksRaycasts = true;
         },
         false},
        {"opaque but non-blocking cover lets through", [](Screen& s) { s.coverGroup->alpha = 1; },
         true},
        {"inactive cover lets through",
         [](Screen& s) {
             // Blocking is switched on here and in the cover cases below because it would stop the
             // click by itself; the click then gets through solely thanks to the second change.
             s.coverGroup->blocksRaycasts = true;
             s.cover->SetActive(false);
         },
         true},
        {"blocking cover on a lower canvas is beneath",
         [](Screen& s) {
             s.coverGroup->blocksRaycasts = true;
             // -1 sorts below the screen canvas at 0, so the button is met first although the
             // cover still blocks.
             s.coverCanvas->GetComponent<engine::Canvas>()->sortingOrder = -1;
         },
         true},
        {"cover image that is no raycast target",
         [](Screen& s) {
             s.coverGroup->blocksRaycasts = true;
             s.cover->GetComponent<Image>()->raycastTarget = false;
         },
         true},
        {"disabled cover image",
         [](Screen& s) {
             s.coverGroup->blocksRaycasts = true;
             s.cover->GetComponent<Image>()->SetEnabled(false);
         },
         true},
        {"non-interactable parent group", [](Screen& s) { s.panelGroup->interactable = false; },
         false},
        {"parent group not blocking raycasts",
         [](Screen& s) { s.panelGroup->blocksRaycasts = false; }, false},
        {"disabled parent group has no say",
         [](Screen& s) {
             // By itself this stops the click, as an earlier case shows; disabling the group must
             // cancel it.
             s.panelGroup->interactable = false;
             s.panelGroup->SetEnabled(false);
         },
         true},
        {"button not interactable", [](Screen& s) { s.button->interactable = false; }, false},
        {"button component disabled", [](Screen& s) { s.button->SetEnabled(false); }, false},
        {"button object inactive", [](Screen& s) { s.button->gameObject().SetActive(false); },
         false},
        {"parent inactive", [](Screen& s) { s.panel->SetActive(false); }, false},
        {"screen canvas disabled",
         [](Screen& s) { s.canvas->GetComponent<engine::Canvas>()->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s = Build();
        s.button->onClick.AddListener([&s] { ++s.clicks; });
        c.setup(s);
        // Inside the button, which covers x 100 to 300 and y 100 to 180.
        Click({150, 120});
        EXPECT_EQ(s.clicks, c.clicked ? 1 : 0);
        Click({500, 500});  // beside the button
        EXPECT_EQ(s.clicks, c.clicked ? 1 : 0);
        // Both roots go before the next Build: a blocking cover left at order 100 would lie over
        // the next case's button and swallow its click.
        engine::Destroy(s.canvas);
        engine::Destroy(s.coverCanvas);
        RunFrames(1);
    }
}

TEST_F(PointerPathTest, TopmostBySortOrderThenSiblingOrder) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* a = MakeRect(low, "A", {0, 0, 100, 100});
    a->AddComponent<Image>();
    GameObject* b = MakeRect(low, "B", {50, 50, 100, 100});  // later sibling: drawn above A
    b->AddComponent<Image>();
    // A covers 0 to 100 and B 50 to 150 on both axes, so (75, 75) lies in both and (25, 25) in A
    // alone.
    EXPECT_EQ(events().RaycastTop({75, 75}), b);
    EXPECT_EQ(events().RaycastTop({25, 25}), a);
    // Index 0 puts B before A, so A is now drawn later and wins the overlap.
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(events().RaycastTop({75, 75}), a);

    // A second canvas with the same order that comes later in the hierarchy is above; a higher
    // order wins regardless of hierarchy.
    GameObject* same = MakeCanvas("Same", 0);
    // C covers 60 to 70, inside the overlap of A and B, so (65, 65) meets all three and sorting
    // alone decides.
    GameObject* c = MakeRect(same, "C", {60, 60, 10, 10});
    c->AddComponent<Image>();
    EXPECT_EQ(events().RaycastTop({65, 65}), c);
    low->GetComponent<engine::Canvas>()->sortingOrder = 5;
    EXPECT_EQ(events().RaycastTop({65, 65}), a);

    // Hits come front to back: A over B by sibling order, then C from the lower canvas. The
    // canvases carry no image and add no entry.
    const auto all = events().RaycastAll({65, 65});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject, a);
    EXPECT_EQ(all[1].gameObject, b);
    EXPECT_EQ(all[2].gameObject, c);
}

// The icon has an image but no click handler, so the hit has to be passed up its parents until the
// button takes it.
TEST_F(PointerPathTest, PressOnAChildImageReachesTheButtonAbove) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeWidget<Button>(canvas, "Button", {0, 0, 200, 100});
    GameObject* icon = MakeRect(&button->gameObject(), "Icon", {10, 10, 50, 50});
    icon->AddComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Click({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerPathTest, SeveralTouchesPressAndReleaseIndependently) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* left = MakeWidget<Button>(canvas, "Left", {0, 0, 100, 100});
    Button* right = MakeWidget<Button>(canvas, "Right", {500, 0, 100, 100});
    int leftClicks = 0, rightClicks = 0;
    left->onClick.AddListener([&] { ++leftClicks; });
    right->onClick.AddListener([&] { ++rightClicks; });

    events().PointerDown(1, {50, 50});
    events().PointerDown(2, {550, 50});
    RunFrames(1);
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(right->isPressed());
    EXPECT_EQ(events().pointerCount(), 2);

    // Each pointer keeps its own press target, so lifting pointer 2 must leave the left button
    // pressed.
    events().PointerUp(2, {550, 50});
    RunFrames(1);
    EXPECT_TRUE(left->isPressed());
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);

    // Released away from where it went down: no click.
    events().PointerMove(1, {300, 300});
    events().PointerUp(1, {300, 300});
    RunFrames(1);
    EXPECT_FALSE(left->isPressed());
    EXPECT_EQ(leftClicks, 0);

    // Down on one button, up on the other: neither is clicked.
    events().PointerDown(3, {50, 50});
    events().PointerUp(3, {550, 50});
    RunFrames(1);
    EXPECT_EQ(leftClicks, 0);
    // Still the one click that pointer 2 made earlier.
    EXPECT_EQ(rightClicks, 1);
}

namespace {
// Records the drag events the pointer path delivers.
class DragProbe : public engine::Component, public engine::PointerHandler {
  public:
    // Callback names in order of arrival, so one comparison checks both which events came and
    // their sequence.
    std::vector<std::string> seen;
    bool threshold = true;
    void OnPointerDown(engine::PointerEventData&) override { seen.push_back("down"); }
    void OnBeginDrag(engine::PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(engine::PointerEventData& e) override {
        // Cut to a whole number so that the entry reads "drag 150" without a float's decimals.
        seen.push_back("drag " + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnEndDrag(engine::PointerEventData&) override { seen.push_back("end"); }
    void OnPointerUp(engine::PointerEventData&) override { seen.push_back("up"); }
    void OnPointerClick(engine::PointerEventData&) override { seen.push_back("click"); }
    bool UsesDragThreshold() const override { return threshold; }
};
}  // namespace

TEST_F(PointerPathTest, DragFollowsThePressTargetPastTheThreshold) {
    GameObject* canvas = MakeCanvas("Canvas");
    DragProbe* probe = MakeWidget<DragProbe>(canvas, "Stick", {0, 0, 200, 200});
    events().PointerDown(4, {100, 100});
    events().PointerMove(4, {105, 100});  // under the threshold
    // 50 units from the press is past the threshold, and this one move yields both "begin" and
    // "drag 150".
    events().PointerMove(4, {150, 100});
    events().PointerMove(4, {400, 100});  // outside: the drag stays with the press target
    events().PointerUp(4, {400, 100});
    RunFrames(1);
    // There is no "click" because the pointer lifts at x 400, outside the probe's 0 to 200.
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"down", "begin", "drag 150", "drag 400", "up", "end"}));

    probe->seen.clear();
    // With no threshold a move of 1 unit starts the drag. The release is still on the probe, so a
    // click arrives between "up" and "end": dragging alone does not cancel it.
    probe->threshold = false;
    events().PointerDown(4, {100, 100});
    events().PointerMove(4, {101, 100});
    events().PointerUp(4, {101, 100});
    RunFrames(1);
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"down", "begin", "drag 101", "up", "click", "end"}));
}

TEST_F(PointerPathTest, PointerEventsWaitForTheNextFrameInput) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeWidget<Button>(canvas, "Button", {0, 0, 100, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Queues the press and release without running a frame, so listeners must not be called from
    // inside this call.
    events().Click({10, 10});
    EXPECT_EQ(clicks, 0);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerPathTest, ThrowingListenerIsLoggedAndOthersStillRun) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* button = MakeWidget<Button>(canvas, "Button", {0, 0, 100, 100});
    int after = 0;
    // The exception must be caught during dispatch; if it escaped, the first click would end the
    // test. Its text goes to the error log, and the event and button stay usable for the second
    // click.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Click({10, 10});
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++after; });
    Click({10, 10});
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}
