/*
 * Holds the CPU-side mesh format and the builders of the unit primitives.
 */
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::render {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Each three indices make one triangle; seen from outside, its corners run counter-clockwise.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// Unit primitives matching engine::MeshShape's sizes.
MeshData MakeCube();
MeshData MakeSphere(int rings = 16, int segments = 24);
MeshData MakeCapsule(int rings = 8, int segments = 20);
MeshData MakeCylinder(int segments = 24);
MeshData MakeRing(float tube = 0.08f, int segments = 40, int sides = 10);
MeshData MakePlane();

}  // namespace engine::render
