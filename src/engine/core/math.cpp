#include "engine/core/math.h"

namespace engine {
namespace {
// Below this a cross product of unit vectors counts as parallel: sin of about 1e-6 rad.
constexpr float kParallel = 1e-6f;

glm::vec3 RightOf(const glm::vec3& up, const glm::vec3& forward) {
    const float len = glm::length(up);
    if (!(len > kParallel)) return glm::vec3(0);
    return glm::cross(up / len, forward);
}
}  // namespace

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up, const glm::quat& keep) {
    const float len = glm::length(forward);
    if (!(len > kParallel)) return keep;
    forward /= len;
    glm::vec3 right = RightOf(up, forward);
    if (glm::length(right) < kParallel) right = glm::cross(glm::vec3(0, 0, 1), forward);
    if (glm::length(right) < kParallel) right = glm::cross(glm::vec3(1, 0, 0), forward);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace engine
