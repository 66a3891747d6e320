/*
 * Places interface rectangles by anchors and offsets, and keeps them on screen as the window or
 * banner changes. Anchor, Row and Column compute a placement once per call, so they must be called
 * again after children are added or resized. SafeArea, FitInside and HideUnder recheck in
 * LateUpdate and write only when their result changes. Group joins the two kinds: Anchor places it
 * and FitInside scales it.
 */
#include "app/layout.h"

#include <algorithm>
#include <string>

#include "tidewell/core/settings/tw_settings.h"

namespace app::layout {

using namespace engine;

namespace {
// The banner's height in density-independent units; 160 of them make an inch.
constexpr float kBannerDp = 50.0f;
constexpr float kBannerGap = 12.0f;
}  // namespace

// Fractions of the parent with y pointing up: 0 is the bottom and 1 the top.
glm::vec2 AnchorOf(Edge edge) {
    switch (edge) {
        case Edge::TopLeft:
            return {0, 1};
        case Edge::Top:
            return {0.5f, 1};
        case Edge::TopRight:
            return {1, 1};
        case Edge::Left:
            return {0, 0.5f};
        case Edge::Center:
            return {0.5f, 0.5f};
        case Edge::Right:
            return {1, 0.5f};
        case Edge::BottomLeft:
            return {0, 0};
        case Edge::Bottom:
            return {0.5f, 0};
        case Edge::BottomRight:
            return {1, 0};
    }
    return {0.5f, 0.5f};
}

RectTransform& Anchor(GameObject* go, Edge edge, glm::vec2 inset, glm::vec2 size) {
    const glm::vec2 a = AnchorOf(edge);
    RectTransform& rt = RectTransform::Require(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = a;
    // Inward from the anchored side: right and top edges count leftward and downward.
    const glm::vec2 sign{a.x > 0.5f ? -1.0f : 1.0f, a.y > 0.5f ? -1.0f : 1.0f};
    // On a centred axis the inset is a plain offset, positive to the right or up. TopLeft with
    // inset {10, 110} gives {10, -110}.
    rt.anchoredPosition = {a.x == 0.5f ? inset.x : inset.x * sign.x,
                           a.y == 0.5f ? inset.y : inset.y * sign.y};
    rt.sizeDelta = size;
    return rt;
}

void Row(Transform* parent, float gap, float alignY) {
    float total = 0;
    const auto& children = parent->children();
    for (Transform* c : children)
        if (RectTransform* rt = RectTransform::Of(c->gameObject())) total += rt->sizeDelta.x;
    // The max keeps the unsigned count from wrapping below zero when there are no children.
    total += gap * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
    float x = -total / 2;
    for (Transform* c : children) {
        RectTransform* rt = RectTransform::Of(c->gameObject());
        if (!rt) continue;
        rt->anchorMin = rt->anchorMax = {0.5f, alignY};
        rt->pivot = {0.5f, alignY};
        // The pivot is at mid-width, hence the half width. Three children of 160 with gap 10 total
        // 500, start at -250 and land at -170, 0 and 170.
        rt->anchoredPosition = {x + rt->sizeDelta.x / 2, 0};
        x += rt->sizeDelta.x + gap;
    }
}

void Column(Transform* parent, float gap, float top) {
    float y = -top;
    for (Transform* c : parent->children()) {
        RectTransform* rt = RectTransform::Of(c->gameObject());
        if (!rt) continue;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
        // With the pivot on the top edge, y is where the child begins. For top 20 and gap 14, a
        // first child 70 high sits at -20 and the next at -104.
        rt->anchoredPosition = {0, y};
        y -= rt->sizeDelta.y + gap;
    }
}

float BannerStrip() {
    if (!TWSettings::GetBanner()) return 0.0f;
    float dpi = Screen::dpi();
    // Written as a negation so that NaN falls back to 160 as well as zero and negative values.
    if (!(dpi > 0)) dpi = 160.0f;
    return kBannerDp * dpi / 160.0f + kBannerGap;
}

bool BannerOnTop() {
    return TWSettings::BannerPosition() != TWSettings::BannerPositions::BOTTOM;
}

void SafeArea::Apply() {
    const float strip = BannerStrip();
    const bool top = BannerOnTop();
    // Order is left, bottom, right, top. A margin of 20 and a strip of 62 on top give {20, 20, 20,
    // 82}.
    const glm::vec4 insets{margin, margin + (top ? 0.0f : strip), margin,
                           margin + (top ? strip : 0.0f)};
    if (insets == applied_) return;
    applied_ = insets;
    RectTransform& rt = RectTransform::Require(gameObject());
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.SetOffsetMin({insets.x, insets.y});
    // Negated because the maximum offsets run from the parent's top right corner, so inward is
    // negative.
    rt.SetOffsetMax({-insets.z, -insets.w});
}

Transform* BuildSafeArea(Transform* canvas) {
    GameObject* area = GameObject::Create("Safe Area");
    area->transform().SetParent(canvas, false);
    area->AddComponent<SafeArea>();
    return &area->transform();
}

void FitInside::Apply() {
    Transform* parent = transform().parent();
    RectTransform* prt = parent ? RectTransform::Of(parent->gameObject()) : nullptr;
    if (!prt || size.x <= 0 || size.y <= 0) return;
    const Rect r = prt->rect();
    // A parent of 1880 by 978 and a size of 1880 by 1000 give 0.978. Below 0.1 the group stops
    // shrinking and may overflow.
    const float s = std::clamp(std::min(r.width / size.x, r.height / size.y), 0.1f, 1.0f);
    if (s == applied_) return;
    applied_ = s;
    transform().SetLocalScale({s, s, 1.0f});
}

void HideUnder::LateUpdate() {
    GameObject* t = target.Get();
    if (!t) return;
    bool covered = false;
    for (const Handle<GameObject>& c : covers) covered = covered || (c && c->activeInHierarchy());
    // The target should be active exactly when it is not covered, so equal values mean it must
    // flip. It is shown again once no cover is active, even if other code hid it.
    if (t->activeSelf() == covered) t->SetActive(!covered);
}

GameObject* Group(const std::string& name, Transform* parent, Edge edge, glm::vec2 inset,
                  glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(parent, false);
    Anchor(go, edge, inset, size);
    // Counts the inset on both sides: 400 by 100 with inset {20, 20} asks for 440 by 140. Scaling
    // is about the pivot, which Anchor put on the chosen edge, so a shrunk group stays there.
    go->AddComponent<FitInside>([&](FitInside& f) { f.size = size + 2.0f * inset; });
    return go;
}

}  // namespace app::layout
