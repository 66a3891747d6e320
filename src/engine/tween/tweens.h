#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

namespace tween_detail {

inline float Lerp(float a, float b, float u) {
    return a + (b - a) * u;
}
inline int Lerp(int a, int b, float u) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * u));
}
template <glm::length_t L>
glm::vec<L, float> Lerp(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float u) {
    return a + (b - a) * u;
}
// Shortest way round.
inline glm::quat Lerp(const glm::quat& a, const glm::quat& b, float u) {
    return glm::slerp(a, b, u);
}

template <class T, class Get, class Set>
class ValueCore final : public TweenCore {
  public:
    ValueCore(Get get, Set set, T end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}
    void Begin() override { start_ = static_cast<T>(get_()); }
    void Apply(float u) override { set_(u >= 1.0f ? end_ : Lerp(start_, end_, u)); }

  private:
    Get get_;
    Set set_;
    T start_{};
    T end_;
};

}  // namespace tween_detail

// A rigid body as the tweens drive it: read its pose, move it through the physics.
template <class B>
concept TweenableBody = std::is_base_of_v<Object, B> && requires(B& b, glm::vec3 p, glm::quat q) {
    { b.position() } -> std::convertible_to<glm::vec3>;
    { b.rotation() } -> std::convertible_to<glm::quat>;
    b.MovePosition(p);
    b.MoveRotation(q);
};

// A camera whose field of view a tween drives: fieldOfView() with SetFieldOfView(), or a public
// float field fieldOfView.
template <class C>
concept TweenableCamera = std::is_base_of_v<Object, C> &&(
    requires(C& c) {
        { c.fieldOfView() } -> std::convertible_to<float>;
        c.SetFieldOfView(1.0f);
    } ||
    requires(C & c) { c.fieldOfView = 1.0f; });

// Makers of tweens. Each tween has a target object: the GameObject for Transform tweens, the
// component otherwise. Kill(target) ends the target's tweens; destroying the target ends them
// silently. Start values are read when a tween begins (after its delay).
class Tweens {
  public:
    // Any float, int, vector or quaternion value through a getter and a setter.
    template <class T, class Get, class Set>
    static Tween To(const Object* target, Get get, Set set, T end, float duration) {
        return TweenSystem::current().Add(target,
                                          std::make_unique<tween_detail::ValueCore<T, Get, Set>>(
                                              std::move(get), std::move(set), end),
                                          duration);
    }
    // From a given start value, reporting each value to `set`.
    template <class T, class Set>
    static Tween Value(const Object* target, T from, T to, float duration, Set set) {
        return To(
            target, [from] { return from; }, std::move(set), to, duration);
    }

    static Tween Move(Transform& t, glm::vec3 end, float duration);
    static Tween MoveLocal(Transform& t, glm::vec3 end, float duration);
    static Tween Rotate(Transform& t, glm::vec3 eulerEnd, float duration);
    static Tween LocalRotate(Transform& t, glm::vec3 eulerEnd, float duration);

    template <TweenableBody B>
    static Tween Move(B& body, glm::vec3 end, float duration) {
        return To(
            &body, [&body] { return glm::vec3(body.position()); },
            [&body](glm::vec3 p) { body.MovePosition(p); }, end, duration);
    }
    template <TweenableBody B>
    static Tween Rotate(B& body, glm::vec3 eulerEnd, float duration) {
        return To(
            &body, [&body] { return glm::quat(body.rotation()); },
            [&body](glm::quat q) { body.MoveRotation(q); }, engine::FromEuler(eulerEnd), duration);
    }

    static Tween AnchorPos(RectTransform& rt, glm::vec2 end, float duration);
    static Tween AnchorPosX(RectTransform& rt, float end, float duration);
    static Tween AnchorPosY(RectTransform& rt, float end, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    // The end amount is limited to 0..1.
    static Tween Fill(Image& image, float amount, float duration);
    static Tween Color(Graphic& graphic, glm::vec4 end, float duration);

    template <TweenableCamera C>
    static Tween FieldOfView(C& camera, float end, float duration) {
        if constexpr (requires { camera.SetFieldOfView(1.0f); }) {
            return To(
                &camera, [&camera] { return static_cast<float>(camera.fieldOfView()); },
                [&camera](float v) { camera.SetFieldOfView(v); }, end, duration);
        } else {
            return To(
                &camera, [&camera] { return static_cast<float>(camera.fieldOfView); },
                [&camera](float v) { camera.fieldOfView = v; }, end, duration);
        }
    }

    // Ends the target's running tweens (with `complete`: at their end values, calling back);
    // returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
};

}  // namespace engine
