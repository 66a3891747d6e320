#include "engine/camera/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* c : CameraRegistry::Current().cameras)
        if (!c->IsDestroying() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    const int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::vec3 p = t.position();
    return glm::lookAtLH(p, p + t.forward(), t.up());
}

void Camera::OnEnable() {
    CameraRegistry::Current().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(CameraRegistry::Current().cameras, this);
}

}  // namespace engine
