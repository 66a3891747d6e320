/*
 * Draws a frame in a fixed order: clear, camera and light setup, meshes, particles, then the UI.
 * Meshes and particles share one shader program; Draw sets its frame-wide uniforms once, and each
 * object then sets its own matrices, colour and emissive flag. DrawParticles therefore depends on
 * the program and uniforms that Draw has already put in place. The GL objects are made in the
 * constructor and freed in the destructor, so a context has to be current for both.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/gl_program.h"
#include "engine/render/meshes.h"
#include "engine/render/pose_history.h"
#include "engine/render/ui_pass.h"

namespace engine::render {
namespace {

// The world position is passed on for the fog distance. The normal is left unnormalised here,
// because interpolation across a triangle would change its length anyway; the fragment shader
// normalises it.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus in the dot product. Emissive
// surfaces skip the lighting but still get fog. Fog grows linearly between the two distances in
// uFog: with 50 and 150, a point 100 away is half fog. The 0.001 floor avoids a division by zero
// when both distances are equal.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform int uEmissive;
out vec4 fragColor;
void main() {
    vec3 color = uColor.rgb;
    if (uEmissive == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        color *= uAmbient + diffuse * uLightColor;
    }
    float dist = length(vWorld - uEye);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), uColor.a);
}
)";

// Holds plain GL names and has no destructor, so the owner must call Release while the context is
// still current.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    void Upload(const MeshData& m) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                     m.vertices.data(), GL_STATIC_DRAW);
        // The vertex array records the index buffer binding, so this has to happen while the array
        // is bound. Draw calls then need to bind only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                     GL_STATIC_DRAW);
        // Attributes 0 and 1 match the layout locations in kMeshVertex. The null offset relies on
        // the position being the first member of Vertex.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glBindVertexArray(0);
        count = static_cast<GLsizei>(m.indices.size());
    }
    void Release() {
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

// The main camera component, else any object tagged "MainCamera" at the default lens.
std::optional<CameraView> DefaultCamera() {
    CameraView v;
    if (Camera* cam = Camera::main()) {
        v.position = cam->transform().position();
        v.rotation = cam->transform().rotation();
        v.fieldOfView = cam->fieldOfView;
        v.nearPlane = cam->nearClipPlane;
        v.farPlane = cam->farClipPlane;
        return v;
    }
    if (GameObject* go = GameObject::FindWithTag("MainCamera")) {
        v.position = go->transform().position();
        v.rotation = go->transform().rotation();
        return v;
    }
    // Without a value, Draw falls back to its own fixed viewpoint.
    return std::nullopt;
}

}  // namespace

struct Renderer::Impl {
    std::string error;
    GLuint meshProgram = 0;
    // Indexed by the numeric value of MeshShape, so each shape that is drawn needs a value below 6
    // and an upload in the constructor.
    std::array<GpuMesh, 6> meshes;
    GpuMesh quad;  // particle billboards
    std::unique_ptr<UiPass> ui;
    struct Uniforms {
        GLint model, viewProj, normal, color, lightDir, lightColor, ambient, fogColor, fog, eye,
            emissive;
    } u{};
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    cameraProvider = DefaultCamera;
    Impl& r = *impl_;
    r.meshProgram = LinkProgram(kMeshVertex, kMeshFragment, r.error);
    auto loc = [&](const char* name) { return glGetUniformLocation(r.meshProgram, name); };
    // The initialiser is positional: its order has to follow the member order of Uniforms, or
    // values would go to the wrong uniforms without any compile error.
    r.u = {loc("uModel"),    loc("uViewProj"),   loc("uNormal"),  loc("uColor"),
           loc("uLightDir"), loc("uLightColor"), loc("uAmbient"), loc("uFogColor"),
           loc("uFog"),      loc("uEye"),        loc("uEmissive")};
    r.meshes[static_cast<int>(MeshShape::Cube)].Upload(MakeCube());
    r.meshes[static_cast<int>(MeshShape::Sphere)].Upload(MakeSphere());
    r.meshes[static_cast<int>(MeshShape::Capsule)].Upload(MakeCapsule());
    r.meshes[static_cast<int>(MeshShape::Cylinder)].Upload(MakeCylinder());
    r.meshes[static_cast<int>(MeshShape::Ring)].Upload(MakeRing());
    r.meshes[static_cast<int>(MeshShape::Plane)].Upload(MakePlane());
    // A unit square centred on the origin, so the scale given to it in DrawParticles is directly
    // its side length.
    MeshData quad;
    quad.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}},
                     {{0.5f, -0.5f, 0}, {0, 0, -1}},
                     {{0.5f, 0.5f, 0}, {0, 0, -1}},
                     {{-0.5f, 0.5f, 0}, {0, 0, -1}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    r.quad.Upload(quad);
    r.ui = std::make_unique<UiPass>();
}

Renderer::~Renderer() {
    // UiPass frees its own GL objects in its destructor, so it is destroyed here along with the
    // rest.
    impl_->ui.reset();
    for (auto& m : impl_->meshes) m.Release();
    impl_->quad.Release();
    if (impl_->meshProgram) glDeleteProgram(impl_->meshProgram);
}

bool Renderer::Ok() const {
    return impl_->error.empty();
}
const std::string& Renderer::Error() const {
    return impl_->error;
}

void Renderer::Draw(World& world, int width, int height) {
    Impl& r = *impl_;
    const RenderSettings& rs = RenderSettings::Current();
    glViewport(0, 0, width, height);
    glClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const PoseHistory* poses = world.FindSystem<PoseHistory>();
    CameraView cam;
    // An empty provider and one that returns no value are handled alike: both lead to the fixed
    // view below.
    if (auto provided = cameraProvider ? cameraProvider() : std::nullopt) {
        cam = *provided;
        // A camera following a body moves with the body as drawn, not as last stepped.
        if (VirtualCamera* live = CameraBrain::LiveCamera(); poses && live && live->follow())
            cam.position += poses->Offset(*live->follow());
    } else {
        // From 60 up and 120 back, the view drops 0.4 per unit forward, so it passes 12 units
        // above the origin (60 - 0.4 * 120).
        cam.position = {0, 60, -120};
        cam.rotation =
            glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.4f, 1)), glm::vec3(0, 1, 0));
    }
    // A window of zero height would otherwise divide by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Left-handed, with +z forward as in fwd below, and with the -1 to 1 depth range that OpenGL
    // clips to by default.
    const glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearPlane, cam.farPlane);
    const glm::vec3 fwd = cam.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = cam.rotation * glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(cam.position, cam.position + fwd, up);
    const glm::mat4 viewProj = proj * view;

    // These values light the scene when it holds no Light.
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 lightColor(1.0f);
    if (Light* light = FindObjectOfType<Light>()) {
        lightDir = light->transform().forward();
        lightColor = light->color * light->intensity;
    }

    glEnable(GL_DEPTH_TEST);
    // With culling off, triangles show from both sides and the winding order of the meshes doesn't
    // matter.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.meshProgram);
    glUniformMatrix4fv(r.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(r.u.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(r.u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(r.u.ambient, 1, glm::value_ptr(rs.ambient));
    glUniform3fv(r.u.fogColor, 1, glm::value_ptr(rs.fogColor));
    glUniform2f(r.u.fog, rs.fogStart, rs.fogEnd);
    glUniform3fv(r.u.eye, 1, glm::value_ptr(cam.position));

    for (MeshRenderer* mr : FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled()) continue;
        glm::mat4 model = mr->transform().localToWorldMatrix();
        // Multiplied on the left because the correction works in world space, after the object's
        // own matrix.
        if (poses) model = poses->Correction(mr->gameObject()) * model;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
        // stretching x by 2 halves the normal's x part, where the plain matrix would double it.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(r.u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(r.u.normal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(r.u.color, 1, glm::value_ptr(mr->color));
        glUniform1i(r.u.emissive, mr->emissive ? 1 : 0);
        const GpuMesh& mesh = r.meshes[static_cast<size_t>(mr->shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    // Comes after the meshes so that particles blend over them and are hidden by nearer ones
    // through the depth test.
    DrawParticles(cam.rotation);
    glBindVertexArray(0);
    // The UI works in the engine's screen units, stretched over the whole drawable.
    r.ui->Draw(Screen::width(), Screen::height());
}

// Particles are drawn, not simulated: each of a playing system's particles has a fixed seed, so
// its place follows from the system's time alone. They leave along the object's forward in a
// cone, shrink and fade over their life, as camera-facing quads in the start colour.
void Renderer::DrawParticles(const glm::quat& cameraRotation) {
    Impl& r = *impl_;
    constexpr int kCount = 24;
    constexpr float kLife = 0.6f, kSpeed = 5.0f, kSize = 0.35f, kSpread = 0.35f;
    glBindVertexArray(r.quad.vao);
    glUniform1i(r.u.emissive, 1);
    // Particles are still tested against the scene's depth but don't write their own, so
    // overlapping quads don't cut holes in each other.
    glDepthMask(GL_FALSE);
    // Turning each quad by the camera's rotation keeps it parallel to the image plane.
    const glm::mat4 facing = glm::mat4_cast(cameraRotation);
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        const Transform& t = ps->transform();
        const glm::vec3 origin = t.position();
        const glm::quat rot = t.rotation();
        // 1.732 is about the square root of 3, the length of (1, 1, 1), so an even scale of 2
        // gives 3.464 / 1.732 = 2. Uneven scales give an average.
        const float scale = glm::length(t.lossyScale()) / 1.732f;
        for (int i = 0; i < kCount; ++i) {
            const float seed = static_cast<float>(i) / kCount;
            // The seed staggers the particles evenly over one lifetime. Particle 12 has seed 0.5,
            // so at time 0.4 it is at fmod(0.4 + 0.3, 0.6) / 0.6, about 0.17 of its life.
            const float age = std::fmod(ps->time() + seed * kLife, kLife) / kLife;  // 0..1
            // A fixed direction per particle inside the cone.
            const float a = 6.2831853f * std::fmod(seed * 7.31f, 1.0f);
            // The square root spreads particles over the cone's whole cross-section instead of
            // crowding them at its axis. The largest spread, 0.35, is about 19 degrees off the
            // axis.
            const float spread = kSpread * std::sqrt(std::fmod(seed * 3.17f, 1.0f));
            const glm::vec3 dir =
                glm::normalize(glm::vec3(spread * std::cos(a), spread * std::sin(a), 1.0f));
            // At scale 1 a particle travels 5 * 0.6 = 3 units in its life.
            const glm::vec3 pos = origin + rot * dir * (kSpeed * kLife * age * scale);
            const float size = kSize * scale * (1.0f - 0.7f * age);
            glm::vec4 color = ps->startColor;
            // Alpha nears zero as the life ends, so the jump back to the origin isn't seen.
            color.a *= 1.0f - age;
            const glm::mat4 model = glm::translate(glm::mat4(1.0f), pos) * facing *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(size));
            // Emissive drawing ignores normals, so the identity is enough.
            const glm::mat3 normal(1.0f);
            glUniformMatrix4fv(r.u.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(r.u.normal, 1, GL_FALSE, glm::value_ptr(normal));
            glUniform4fv(r.u.color, 1, glm::value_ptr(color));
            glDrawElements(GL_TRIANGLES, r.quad.count, GL_UNSIGNED_INT, nullptr);
        }
    }
    // glClear obeys the depth mask, so leaving it off would stop the next frame from clearing its
    // depth buffer.
    glDepthMask(GL_TRUE);
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows are read without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // Row y goes to height - 1 - y: in an image 3 rows high, row 0 lands in row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
                    flipped.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
    return flipped;
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<uint8_t> pixels = ReadPixels(width, height);
    // The surface borrows the pixel buffer instead of copying it, so the vector must outlive it,
    // and SDL_FreeSurface leaves the buffer alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::render
