/*
 * Builds tweens that animate UI and transform properties. The makers hand To a target, a getter, a
 * setter and an end value; To wraps them in a ValueCore and adds it to the current TweenSystem,
 * which gives back the Tween. The getter runs when the tween begins, the setter on each step after
 * that. The lambdas hold references, so the animated object must outlive its tween; the target
 * passed beside them ties the two together.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The target is the GameObject, not the Transform, so that is the object to pass to Kill or
// IsTweening for this tween.
Tween Tweens::Move(Transform& t, glm::vec3 end, float duration) {
    return To(
        &t.gameObject(), [&t] { return t.position(); }, [&t](glm::vec3 p) { t.SetPosition(p); },
        end, duration);
}

Tween Tweens::MoveLocal(Transform& t, glm::vec3 end, float duration) {
    return To(
        &t.gameObject(), [&t] { return t.localPosition(); },
        [&t](glm::vec3 p) { t.SetLocalPosition(p); }, end, duration);
}

// The angles become a quaternion first and the turn takes the shortest way: an end three quarters
// of a turn away is reached by a quarter turn backwards, and a full turn shows no motion.
Tween Tweens::Rotate(Transform& t, glm::vec3 eulerEnd, float duration) {
    return To(
        &t.gameObject(), [&t] { return t.rotation(); }, [&t](glm::quat q) { t.SetRotation(q); },
        FromEuler(eulerEnd), duration);
}

Tween Tweens::LocalRotate(Transform& t, glm::vec3 eulerEnd, float duration) {
    return To(
        &t.gameObject(), [&t] { return t.localRotation(); },
        [&t](glm::quat q) { t.SetLocalRotation(q); }, FromEuler(eulerEnd), duration);
}

Tween Tweens::AnchorPos(RectTransform& rt, glm::vec2 end, float duration) {
    return To(
        &rt, [&rt] { return rt.anchoredPosition; }, [&rt](glm::vec2 p) { rt.anchoredPosition = p; },
        end, duration);
}

// Reads and writes x alone, so it can run beside an AnchorPosY tween on the same rect; AnchorPos
// would overwrite both axes.
Tween Tweens::AnchorPosX(RectTransform& rt, float end, float duration) {
    return To(
        &rt, [&rt] { return rt.anchoredPosition.x; }, [&rt](float x) { rt.anchoredPosition.x = x; },
        end, duration);
}

Tween Tweens::AnchorPosY(RectTransform& rt, float end, float duration) {
    return To(
        &rt, [&rt] { return rt.anchoredPosition.y; }, [&rt](float y) { rt.anchoredPosition.y = y; },
        end, duration);
}

Tween Tweens::Fade(CanvasGroup& group, float alpha, float duration) {
    return To(
        &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha,
        duration);
}

Tween Tweens::Fill(Image& image, float amount, float duration) {
    // NaN needs its own case because std::clamp passes it through. An amount of 1.4 ends at 1,
    // -0.2 at 0 and NaN at 0.
    const float end = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    return To(
        &image, [&image] { return image.fillAmount(); },
        [&image](float f) { image.SetFillAmount(f); }, end, duration);
}

Tween Tweens::Color(Graphic& graphic, glm::vec4 end, float duration) {
    return To(
        &graphic, [&graphic] { return graphic.color; },
        [&graphic](glm::vec4 c) { graphic.color = c; }, end, duration);
}

int Tweens::Kill(const Object* target, bool complete) {
    // Null means no target here, not every target: nothing is ended and the count is 0.
    if (!target) return 0;
    return TweenSystem::current().Kill(target, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenSystem::current().KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return target && TweenSystem::current().IsTweening(target);
}

}  // namespace engine
