/*
 * Generates the primitive meshes as indexed triangles with outward normals. Flat faces go through
 * Quad and surfaces of revolution about Y through Lathe, while the cylinder's caps and the ring
 * are written out by hand. The helpers append to a MeshData and offset their indices by the
 * vertices already there, which is how a capsule is put together from three bands. Triangles are
 * wound counter-clockwise seen from outside, and new shapes must keep to that.
 */
#include "engine/render/meshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::render {
namespace {

// Corners must run counter-clockwise as seen from the side n points to; nothing checks the two
// against each other. The quad is split along the diagonal from a to c.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A band of rings around Y: radius(t) and y(t) for t in [0,1], smooth normals.
void Lathe(MeshData& m, int rings, int segments, auto&& point, auto&& normal) {
    // Both callbacks get t and the angle a, and rings and segments must be at least 1 because they
    // are divisors. As a turns from X towards Z, point has to climb in Y with growing t, or the
    // triangles face inwards.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first at a full turn, so no quad has to wrap its indices. A
        // sphere of 16 rings and 24 segments has 17 * 25 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({point(t, a), normal(t, a)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t i0 = base + r * stride + s, i1 = i0 + stride;
            for (uint32_t i : {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1}) m.indices.push_back(i);
        }
}

}  // namespace

// Corners are not shared between faces, since each face needs its own normal: 24 vertices and 36
// indices.
MeshData MakeCube() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    Quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    Quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    Quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    Quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    Quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return m;
}

MeshData MakeSphere(int rings, int segments) {
    MeshData m;
    // A unit direction from the bottom pole (t = 0) to the top (t = 1), used as the normal and,
    // halved, as the position. At a pole a whole row falls on one point, so one triangle of each
    // quad there has no area.
    auto dir = [](float t, float a) {
        const float phi = glm::pi<float>() * t;
        return glm::vec3(std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a));
    };
    Lathe(
        m, rings, segments, [&](float t, float a) { return 0.5f * dir(t, a); }, dir);
    return m;
}

MeshData MakeCapsule(int rings, int segments) {
    MeshData m;
    auto dir = [](float t, float a) {
        const float phi = glm::half_pi<float>() * t;
        return glm::vec3(std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a));
    };
    // Bottom hemisphere, side, top hemisphere: 1 wide, 2 tall.
    Lathe(
        m, rings, segments,
        [&](float t, float a) { return 0.5f * dir(t, a) + glm::vec3(0, -0.5f, 0); }, dir);
    Lathe(
        m, 1, segments,
        [](float t, float a) {
            return glm::vec3(0.5f * std::cos(a), t - 0.5f, 0.5f * std::sin(a));
        },
        [](float, float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); });
    // Mirrors the bottom hemisphere in Y and also reverses t. The reversal keeps the band
    // climbing, from the rim at y = 0.5 to the pole at y = 1; mirroring alone would turn its
    // triangles inside out.
    auto top = [&](float t, float a) { return dir(1.0f - t, a) * glm::vec3(1, -1, 1); };
    Lathe(
        m, rings, segments,
        [&](float t, float a) { return 0.5f * top(t, a) + glm::vec3(0, 0.5f, 0); }, top);
    return m;
}

MeshData MakeCylinder(int segments) {
    MeshData m;
    Lathe(
        m, 1, segments,
        [](float t, float a) {
            return glm::vec3(0.5f * std::cos(a), 2 * t - 1, 0.5f * std::sin(a));
        },
        [](float, float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); });
    // The caps have their own rim vertices because their normals point along Y, while those of the
    // side point outwards.
    for (float y : {-1.0f, 1.0f}) {
        const auto center = static_cast<uint32_t>(m.vertices.size());
        const glm::vec3 n(0, y, 0);
        m.vertices.push_back({{0, y, 0}, n});
        for (int s = 0; s <= segments; ++s) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            m.indices.push_back(center);
            // The rim starts right after the centre vertex. The order swaps between the caps so
            // that the top faces up and the bottom faces down.
            m.indices.push_back(center + 1 + (y > 0 ? s + 1 : s));
            m.indices.push_back(center + 1 + (y > 0 ? s : s + 1));
        }
    }
    return m;
}

MeshData MakeRing(float tube, int segments, int sides) {
    MeshData m;
    // Keeps the outer radius at 0.5 for any tube: 0.08 gives a centre line of 0.42 and a hole of
    // radius 0.34. The hole closes when tube reaches 0.25.
    const float major = 0.5f - tube;
    for (int i = 0; i <= segments; ++i) {
        const float u = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 center(major * std::cos(u), major * std::sin(u), 0);
        for (int j = 0; j <= sides; ++j) {
            const float v =
                glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 n(std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v));
            m.vertices.push_back({center + tube * n, n});
        }
    }
    const auto stride = static_cast<uint32_t>(sides + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            const uint32_t a = i * stride + j, b = a + stride;
            for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(k);
        }
    return m;
}

// A 10 by 10 square whose single face points up.
MeshData MakePlane() {
    MeshData m;
    const float h = 5.0f;
    Quad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
    return m;
}

}  // namespace engine::render
