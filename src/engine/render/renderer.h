#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::render {

// Where the scene is seen from.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

// Draws the current world with OpenGL 3.3 core: the primitive meshes of MeshRenderer components
// lit by the scene's Light, fog toward the sky colour, then the UI on top. Needs a current GL
// context (Window makes one).
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Ok() const;
    const std::string& Error() const;

    // The live camera; by default the object tagged "MainCamera" at 60°, else a view from above.
    std::function<std::optional<CameraView>()> cameraProvider;

    void Draw(World& world, int width, int height);
    // Reads back the last drawn frame: RGBA, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height);
    // The same as a PNG.
    bool SaveScreenshot(const std::string& path, int width, int height);

  private:
    void DrawParticles(const glm::quat& cameraRotation);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
