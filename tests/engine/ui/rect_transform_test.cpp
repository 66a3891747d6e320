/*
 * Checks how a RectTransform turns anchors, pivot, anchoredPosition and sizeDelta into a world
 * rectangle, and how its setters and reparenting work back from a wanted rectangle to those
 * values. Rectangles are x, y, width, height with the origin at the screen's lower left. worldRect
 * is read right after a change with no frame run in between, so it has to reflect the current
 * fields and parents at the moment of the call.
 */
#include "ui_fixture.h"

using engine::Rect;
using engine::RectTransform;

TEST_F(UiTest, RootCanvasSpansTheScreen) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    EXPECT_EQ(RectTransform::Require(*canvas).worldRect(), (Rect{0, 0, 1920, 1080}));
    engine::Screen::SetResolution(800, 600);
    EXPECT_EQ(RectTransform::Require(*canvas).worldRect(), (Rect{0, 0, 800, 600}));
}

TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* go = engine::GameObject::Create("Panel");
    go->transform().SetParent(&canvas->transform(), false);
    auto& rt = RectTransform::Require(*go);

    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    };
    // The size is the anchor span plus sizeDelta, and anchoredPosition places the pivot relative
    // to the anchors. Centred: the anchors meet at (960, 540), so 100 by 50 starts at (960 - 50,
    // 540 - 25) = (910, 515). Stretched with margins: 1920 - 20 and 1080 - 40 give 1900 by 1040,
    // which leaves margins of 10 and 20.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {910, 515, 100, 50}},
        {"bottom centre toast",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0.5f},
         {0, 100},
         {400, 80},
         {760, 60, 400, 80}},
        {"top centre toast",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 0.5f},
         {0, -150},
         {400, 80},
         {760, 890, 400, 80}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1900, 1040}},
        {"pivot at top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {1710, 970, 200, 100}},
        {"horizontal stretch", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 0, 1920, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        // Anchors and pivots in the table are 0, 0.5 or 1, so the results are exact and need no
        // tolerance.
        EXPECT_EQ(rt.worldRect(), c.expected);
        // offsetMin/offsetMax are the corners against the anchor corners.
        const Rect w = rt.worldRect();
        // In the stretched case the corners (10, 20) and (1910, 1060) against (0, 0) and (1920,
        // 1080) give offsets (10, 20) and (-10, -20).
        const glm::vec2 aMin = c.anchorMin * glm::vec2(1920, 1080);
        const glm::vec2 aMax = c.anchorMax * glm::vec2(1920, 1080);
        EXPECT_EQ(rt.offsetMin(), w.min() - aMin);
        EXPECT_EQ(rt.offsetMax(), w.max() - aMax);
    }
}

TEST_F(UiTest, SettingOffsetsMovesOnlyThatCorner) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* go = MakeRect(canvas, "Panel", {100, 100, 200, 100});
    auto& rt = RectTransform::Require(*go);
    // With the pivot off centre, moving one corner has to shift anchoredPosition by the pivot's
    // share of the change as well as alter sizeDelta.
    rt.pivot = {0.25f, 0.75f};
    // 100 + 0.25 * 200 = 150 and 100 + 0.75 * 100 = 175.
    rt.anchoredPosition = {150, 175};  // same rectangle with the new pivot
    ASSERT_EQ(rt.worldRect(), (Rect{100, 100, 200, 100}));
    // The upper right corner holds at (300, 200), so the size becomes 250 by 120.
    rt.SetOffsetMin({50, 80});
    EXPECT_EQ(rt.worldRect(), (Rect{50, 80, 250, 120}));
    // Now the lower left corner holds at (50, 80): 400 - 50 = 350 and 300 - 80 = 220.
    rt.SetOffsetMax({400, 300});
    EXPECT_EQ(rt.worldRect(), (Rect{50, 80, 350, 220}));
}

TEST_F(UiTest, ChildrenFollowParentRectangleAndScale) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    engine::GameObject* panel = MakeRect(canvas, "Panel", {100, 100, 400, 200});
    // A plain object in between passes the parent's rectangle through.
    engine::GameObject* group = engine::GameObject::Create("Group");
    group->transform().SetParent(&panel->transform(), false);
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform().SetParent(&group->transform(), false);
    auto& rt = RectTransform::Require(*child);
    rt.Stretch();
    rt.SetOffsetMin({10, 10});
    EXPECT_EQ(rt.worldRect(), (Rect{110, 110, 390, 190}));

    // Scale 2 about the panel's pivot (its lower-left corner here) doubles the child as well.
    panel->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(RectTransform::Require(*panel).worldRect(), (Rect{100, 100, 800, 400}));
    // The margin of 10 is in the panel's units and becomes 20 on the screen, hence 120; the size
    // doubles from 390 by 190.
    EXPECT_EQ(rt.worldRect(), (Rect{120, 120, 780, 380}));
}

// An element lifted out of a scaled, offset panel onto an overlay, to the scene root and back
// keeps its screen rectangle each time, whatever its anchors.
TEST_F(UiTest, ReparentingKeepsTheWorldRectangle) {
    engine::GameObject* canvas = MakeCanvas("Canvas");
    // Sets no rectangle, so the anchors keep their defaults until the test fills them in.
    auto child = [](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        return go;
    };
    engine::GameObject* panel = child(canvas, "Panel");
    auto& panelRect = RectTransform::Require(*panel);
    panelRect.anchorMin = {0.1f, 0.2f};
    panelRect.anchorMax = {0.6f, 0.9f};
    panelRect.anchoredPosition = {30, -20};
    // The unequal scale makes an 80 by 40 target with fixed anchors cover 40 by 80 on the screen,
    // so mixing up the axes would show.
    panel->transform().SetLocalScale({0.5f, 2.0f, 1.0f});
    engine::GameObject* overlay = child(canvas, "Overlay");
    RectTransform::Require(*overlay).Stretch();

    // The stretched target also takes part of its size from its parent, so its sizeDelta has to
    // absorb the change to a parent of another size.
    for (bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched" : "fixed size");
        engine::GameObject* go = child(panel, "Target");
        auto& rt = RectTransform::Require(*go);
        if (stretched) {
            rt.anchorMin = {0.25f, 0.0f};
            rt.anchorMax = {1.0f, 0.5f};
        }
        rt.pivot = {0.2f, 0.7f};
        rt.anchoredPosition = {12, 34};
        rt.sizeDelta = {80, 40};
        const Rect start = rt.worldRect();
        // Converting through scaled parents rounds, hence the tolerance; the argument names the
        // stop that failed.
        auto expectKept = [&](const char* where) {
            const Rect now = rt.worldRect();
            EXPECT_NEAR(now.x, start.x, 1e-3) << where;
            EXPECT_NEAR(now.y, start.y, 1e-3) << where;
            EXPECT_NEAR(now.width, start.width, 1e-3) << where;
            EXPECT_NEAR(now.height, start.height, 1e-3) << where;
        };
        rt.SetParentKeepingWorldRect(&overlay->transform());
        EXPECT_EQ(go->transform().parent(), &overlay->transform());
        expectKept("overlay");
        // At the scene root there is no parent rectangle to anchor to, yet the screen rectangle
        // must hold.
        rt.SetParentKeepingWorldRect(nullptr);
        EXPECT_EQ(go->transform().parent(), nullptr);
        expectKept("scene root");
        rt.SetParentKeepingWorldRect(&panel->transform());
        expectKept("back in the panel");
        // Back under the first parent the local values must return too, not just the rectangle.
        EXPECT_EQ(rt.anchorMin, stretched ? glm::vec2(0.25f, 0.0f) : glm::vec2(0.5f, 0.5f));
        EXPECT_NEAR(rt.anchoredPosition.x, 12, 1e-3);
        EXPECT_NEAR(rt.sizeDelta.y, 40, 1e-3);
    }
}
