#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The rotation whose forward (+z) points along `forward` and whose up (+y) is as close to `up` as
// it can be; always a unit quaternion. When forward runs along `up` (straight up or down, or a
// zero `up`) there is no such up: world +z takes its place, so a view straight up or down has the
// world's forward at its top (world +x when forward runs along z as well). A zero-length forward
// has no direction and gives `keep`.
// Euler angles in degrees, applied Z, then X, then Y (the Transform's convention: q = qy * qx *
// qz).
inline glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0),
                       const glm::quat& keep = glm::quat(1, 0, 0, 0));

}  // namespace engine
