#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// The primitive meshes the front end can draw. Each is unit sized around the object's origin and
// scaled by its transform: Cube 1×1×1, Sphere diameter 1, Capsule 1 wide and 2 tall (like the usual
// engine's), Cylinder 1 wide and 2 tall, Ring a torus of outer diameter 1 in the XY plane (a gate
// seen along Z), Plane 10×10 in XZ.
enum class MeshShape { Cube, Sphere, Capsule, Cylinder, Ring, Plane };

// What an object looks like: a primitive mesh in a flat colour, lit by the scene's light.
class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::Cube;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    // Unlit: drawn in its colour alone (glows, markers).
    bool emissive = false;
};

// The scene's directional light: shines along its transform's forward.
class Light : public Component {
  public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
};

// Sky, fog and ambient light of the world; fog blends toward the sky with distance.
struct RenderSettings {
    glm::vec3 skyColor{0.52f, 0.72f, 0.92f};
    glm::vec3 fogColor{0.70f, 0.80f, 0.92f};
    float fogStart = 150.0f;
    float fogEnd = 600.0f;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};

    static RenderSettings& Current();
};

}  // namespace engine
