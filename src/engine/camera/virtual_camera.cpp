#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

bool VirtualCamera::IsLive() const {
    return CameraBrain::LiveCamera() == this;
}

void VirtualCamera::UpdateState(float dt) {
    Transform& self = transform();
    if (GameObject* f = follow_.Get()) {
        const Transform& t = f->transform();
        const glm::vec3 want = t.position() + t.rotation() * followOffset;
        if (!placed_ || damping <= 0) {
            self.SetPosition(want);
        } else {
            // Closes 99% of the gap in `damping` seconds, whatever the frame rate.
            const float k = 1.0f - std::pow(0.01f, std::max(dt, 0.0f) / damping);
            self.SetPosition(glm::mix(self.position(), want, k));
        }
    }
    if (GameObject* l = lookAt_.Get()) {
        const glm::vec3 dir = l->transform().position() - self.position();
        if (glm::length(dir) > 1e-5f) {
            const glm::vec3 d = glm::normalize(dir);
            const glm::vec3 up = std::abs(d.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            self.SetRotation(LookRotation(d, up));
        }
    } else if (GameObject* f = follow_.Get()) {
        self.SetRotation(f->transform().rotation());
    }
    placed_ = true;
}

void VirtualCamera::OnEnable() {
    placed_ = false;
    CameraRegistry::Current().virtualCameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(CameraRegistry::Current().virtualCameras, this);
}

}  // namespace engine
