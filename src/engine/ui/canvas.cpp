/*
 * Works out which canvas draws what, and in which order. A canvas's role comes from walking up its
 * parents, and nothing is cached, so changes to the hierarchy, to enabled or to overrideSorting
 * show at the next call. SortingCanvasesInOrder gives the canvases and GraphicsInOrder the
 * contents of one; RaycastAll in the event system reads both backwards to find the topmost hit.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Canvas::Awake() {
    RectTransform::Require(gameObject());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

// Keeps climbing after a match, so the highest enabled canvas wins; with none above, the result is
// this canvas itself.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::SortingCanvasesInOrder() {
    std::vector<Canvas*> roots;
    World::Current().ForEachObject(false, [&](GameObject& go) {
        for (Canvas* c : go.GetComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isSortingCanvas()) roots.push_back(c);
        return false;
    });
    // Stable: equal orders keep hierarchy order, the later one drawn on top.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

// An enabled nested canvas without overrideSorting is passed over, and the search goes on to the
// canvas above it.
Canvas* Canvas::SortingCanvasOf(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled() && c->isSortingCanvas()) return c;
    return nullptr;
}

std::vector<Graphic*> Canvas::GraphicsInOrder() {
    std::vector<Graphic*> out;
    // The owner test drops graphics below a nested sorting canvas. That canvas lists them itself,
    // so they are not drawn or hit twice.
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(false))
        if (g->isActiveAndEnabled() && SortingCanvasOf(g->gameObject()) == this) out.push_back(g);
    return out;
}

}  // namespace engine
