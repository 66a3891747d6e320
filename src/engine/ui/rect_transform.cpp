/*
 * Turns anchors, pivot, offsets and scale into screen rectangles. Nothing is cached: each query
 * calls FrameOf, which recurses through the parent rectangles up to a root canvas or, without one,
 * the plain screen. A changed field therefore shows in the next query, at the cost of a walk up
 * the hierarchy.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Maps local to screen as origin + scale * point; local is the unscaled rectangle around the
// pivot.
struct Frame {
    glm::vec2 origin{0.0f};  // screen position of the local origin (the pivot)
    glm::vec2 scale{1.0f};
    Rect local;
};

Frame ScreenFrame() {
    Frame f;
    f.local = Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return f;
}

// Ancestors without a RectTransform are skipped, so their scale has no part in the layout.
const RectTransform* ParentRect(const RectTransform& rt) {
    for (Transform* t = rt.transform().parent(); t; t = t->parent())
        if (RectTransform* p = RectTransform::Of(t->gameObject())) return p;
    return nullptr;
}

Frame FrameOf(const RectTransform& rt) {
    const Canvas* canvas = rt.GetComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) {
        // A root canvas is driven by the screen.
        Frame f;
        const glm::vec2 size{static_cast<float>(Screen::width()),
                             static_cast<float>(Screen::height())};
        // The element's own anchors, offsets and scale are ignored here; the pivot only shifts the
        // local origin, and the rectangle still covers the screen.
        f.origin = size * rt.pivot;
        f.local = Rect{-size.x * rt.pivot.x, -size.y * rt.pivot.y, size.x, size.y};
        return f;
    }
    const RectTransform* parent = ParentRect(rt);
    const Frame pf = parent ? FrameOf(*parent) : ScreenFrame();
    const glm::vec2 pmin = pf.local.min();
    const glm::vec2 psize = pf.local.size();
    // Example: an 800x600 root with a centred pivot has local min (-400, -300) and origin (400,
    // 300). A 100x100 child with centred anchors and pivot and anchoredPosition (10, 0) gets
    // pivotLocal (10, 0), origin (410, 300) and, at scale 1, the screen rectangle (360, 250, 100,
    // 100).
    const glm::vec2 aMin = pmin + rt.anchorMin * psize;
    const glm::vec2 aMax = pmin + rt.anchorMax * psize;
    const glm::vec2 size = (aMax - aMin) + rt.sizeDelta;
    const glm::vec2 pivotLocal = glm::mix(aMin, aMax, rt.pivot) + rt.anchoredPosition;
    Frame f;
    f.origin = pf.origin + pf.scale * pivotLocal;
    const glm::vec3& s = rt.transform().localScale();
    f.scale = pf.scale * glm::vec2(s.x, s.y);
    f.local = Rect{-size.x * rt.pivot.x, -size.y * rt.pivot.y, size.x, size.y};
    return f;
}

}  // namespace

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Moves one corner and keeps the other. With pivot 0.5, size 100 and position 0, changing the
    // minimum from -50 to -30 gives d = 20, size 80 and position 10, so the maximum stays at 50.
    const glm::vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::rect() const {
    return FrameOf(*this).local;
}

Rect RectTransform::worldRect() const {
    const Frame f = FrameOf(*this);
    glm::vec2 a = f.origin + f.scale * f.local.min();
    glm::vec2 b = f.origin + f.scale * f.local.max();
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::WorldFrame(glm::vec2& pivotOut, glm::vec2& scaleOut) const {
    const Frame f = FrameOf(*this);
    pivotOut = f.origin;
    scaleOut = f.scale;
}

void RectTransform::SetParentKeepingWorldRect(Transform* parent) {
    // Must be taken before SetParent, because FrameOf reads the current parent chain.
    const Frame before = FrameOf(*this);
    transform().SetParent(parent, false);
    const RectTransform* p = ParentRect(*this);
    const Frame pf = p ? FrameOf(*p) : ScreenFrame();
    // A parent scale of zero on an axis cannot be undone, so the value is passed on undivided
    // instead of becoming infinite or NaN.
    auto safeDiv = [](glm::vec2 a, glm::vec2 b) {
        return glm::vec2(b.x == 0.0f ? a.x : a.x / b.x, b.y == 0.0f ? a.y : a.y / b.y);
    };
    const glm::vec2 pmin = pf.local.min();
    const glm::vec2 psize = pf.local.size();
    const glm::vec2 aMin = pmin + anchorMin * psize;
    const glm::vec2 aMax = pmin + anchorMax * psize;
    // Solves the equations of FrameOf backwards for the new parent. A pivot 100 pixels from the
    // parent's origin at parent scale 2 lies 50 local units away, less the anchor reference point.
    anchoredPosition = safeDiv(before.origin - pf.origin, pf.scale) - glm::mix(aMin, aMax, pivot);
    sizeDelta = before.local.size() - (aMax - aMin);
    const glm::vec2 scale = safeDiv(before.scale, pf.scale);
    const glm::vec3 s = transform().localScale();
    transform().SetLocalScale({scale.x, scale.y, s.z});
}

RectTransform* RectTransform::Of(GameObject& go) {
    return go.GetComponent<RectTransform>();
}

RectTransform& RectTransform::Require(GameObject& go) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

}  // namespace engine
