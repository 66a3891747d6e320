/*
 * Combines the settings of the enabled CanvasGroups on an object and its ancestors, walking up the
 * parents afresh on each query.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

// Groups of 0.5 on a parent and 0.5 on its child give 0.25; with no enabled group the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

// One enabled group that says no is enough; an inner group cannot switch interaction back on.
bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
