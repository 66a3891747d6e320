#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class Camera;
class VirtualCamera;

// Cameras and virtual cameras that are enabled now, in the order they were enabled.
class CameraRegistry : public WorldSystem {
  public:
    static CameraRegistry& Current() { return World::Current().System<CameraRegistry>(); }
    std::vector<Camera*> cameras;
    std::vector<VirtualCamera*> virtualCameras;
};

// A view into the scene. Looks along its object's forward (+z), y up.
class Camera : public Component {
  public:
    // The first enabled camera on an active object tagged "MainCamera": the one drawn.
    static Camera* main();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    float aspect() const;  // screen width over height
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
