/*
 * Ties a drawable to its object's rectangle, to the first enabled canvas found walking up the
 * parents, and to the fading of its canvas groups.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::Require(gameObject());
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Require(gameObject());
}

Canvas* Graphic::canvas() const {
    // The walk starts at the object itself and passes over disabled canvases.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(gameObject());
}

}  // namespace engine
