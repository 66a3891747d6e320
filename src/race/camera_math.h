#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Small helpers shared by the follow cameras and the flight controllers.
namespace race_math {

inline float Clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}

// Normalised linear interpolation the short way round, t clamped to 0..1.
inline glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

inline glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

}  // namespace race_math
