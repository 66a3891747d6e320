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
        EXPECT_EQ(rt.worldRect(), c.expected);
        // offsetMin/offsetMax are the corners against the anchor corners.
        const Rect w = rt.worldRect();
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
    rt.pivot = {0.25f, 0.75f};
    rt.anchoredPosition = {150, 175};  // same rectangle with the new pivot
    ASSERT_EQ(rt.worldRect(), (Rect{100, 100, 200, 100}));
    rt.SetOffsetMin({50, 80});
    EXPECT_EQ(rt.worldRect(), (Rect{50, 80, 250, 120}));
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
    EXPECT_EQ(rt.worldRect(), (Rect{120, 120, 780, 380}));
}
