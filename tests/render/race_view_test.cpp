#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/camera/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "kilnworks/klw_game_controller.h"
#include "window_fixture.h"

using namespace engine;

namespace {

// The packaged race scene drawn in a real window: what the camera sees must match the course.
class RaceViewTest : public WindowTest {
  protected:
    void SetUp() override {
        OpenWindow("race");
        if (IsSkipped() || HasFatalFailure()) return;
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
        ASSERT_TRUE(SceneManager::LoadScene(app::kRaceScene));
        // The briefing covers the view until its button is tapped, once the start-up fade is gone.
        RunFor(1.2);
        auto* gc = FindObjectOfType<ZelvikGames::Kilnworks::KLW_GameController>();
        ASSERT_NE(gc, nullptr);
        ASSERT_TRUE(gc->Interface.LevelBrief);
        Button* start = gc->Interface.LevelBrief->GetComponentInChildren<Button>();
        ASSERT_NE(start, nullptr);
        EventSystem::current().Click(RectTransform::Of(start->gameObject())->worldRect().center());
        for (int i = 0; i < 30; ++i) RunFrames(1);
        ASSERT_FALSE(gc->Interface.LevelBrief->activeSelf());
        frontEnd_->Render(world());
        w_ = frontEnd_->width();
        h_ = frontEnd_->height();
        pixels_ = frontEnd_->renderer().ReadPixels(w_, h_);
        frontEnd_->Present();
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const glm::vec3 pos = cam->transform().position();
        const glm::quat rot = cam->transform().rotation();
        const glm::mat4 proj = glm::perspectiveLH_NO(
            glm::radians(cam->fieldOfView), static_cast<float>(w_) / static_cast<float>(h_),
            cam->nearClipPlane, cam->farClipPlane);
        viewProj_ =
            proj * glm::lookAtLH(pos, pos + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
        eye_ = pos;
    }
    glm::vec3 Pixel(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return glm::vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
    }
    // The world direction through a pixel's centre.
    glm::vec3 RayThrough(int x, int y) const {
        const glm::mat4 inv = glm::inverse(viewProj_);
        const float nx = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(w_) - 1.0f;
        const float ny = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(h_);
        glm::vec4 a = inv * glm::vec4(nx, ny, -1, 1), b = inv * glm::vec4(nx, ny, 1, 1);
        return glm::normalize(glm::vec3(b) / b.w - glm::vec3(a) / a.w);
    }
    // Where a world point lands on screen (top-left origin); false when behind the camera.
    bool Project(const glm::vec3& p, int& x, int& y) const {
        const glm::vec4 c = viewProj_ * glm::vec4(p, 1.0f);
        if (c.w <= 0) return false;
        x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w_));
        y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * static_cast<float>(h_));
        return x >= 0 && y >= 0 && x < w_ && y < h_;
    }

    glm::mat4 viewProj_{1.0f};
    glm::vec3 eye_{0.0f};
};

}  // namespace

TEST_F(RaceViewTest, SkyGroundAndTheNextCheckpointShowWhereTheCourseHasThem) {
    const glm::vec3 sky = RenderSettings::Current().skyColor;
    int skySeen = 0, groundSeen = 0;
    // A grid of pixels over the picture, between the UI's top bar and the speed, boost and
    // objective readouts at the bottom: open rays show the sky, rays that meet the ground first
    // show its sand colour (lit, so compared by hue).
    for (int y = 140; y < h_ * 3 / 4; y += 40) {
        for (int x = 20; x < w_; x += 40) {
            const glm::vec3 dir = RayThrough(x, y);
            RaycastHit hit;
            // A fat probe: a pixel counts as sky only with a clear margin around its ray.
            if (!Physics::SphereCast(eye_, 2.0f, dir, hit, 3000.0f, false)) {
                const glm::vec3 p = Pixel(x, y);
                EXPECT_NEAR(glm::length(p - sky), 0.0f, 0.03f) << "sky at " << x << "," << y;
                ++skySeen;
            } else if (Physics::Raycast(eye_, dir, hit, 150.0f, false) &&
                       hit.collider->gameObject().name() == "Ground") {
                const glm::vec4 base = hit.collider->GetComponent<MeshRenderer>()->color;
                const glm::vec3 p = Pixel(x, y);
                EXPECT_NEAR(glm::length(glm::normalize(p) - glm::normalize(glm::vec3(base))), 0.0f,
                            0.12f)
                    << "ground at " << x << "," << y;
                ++groundSeen;
            }
        }
    }
    EXPECT_GT(skySeen, 5);
    EXPECT_GT(groundSeen, 5);

    // The first checkpoint's ring, at the top of its rim.
    GameObject* checkpoint = GameObject::Find("Checkpoint 1");
    ASSERT_NE(checkpoint, nullptr);
    Transform* ring = checkpoint->transform().Find("Ring");
    ASSERT_NE(ring, nullptr);
    const float rim = 0.42f * ring->lossyScale().y;
    int x = 0, y = 0;
    ASSERT_TRUE(Project(ring->position() + ring->up() * rim, x, y));
    const glm::vec3 color = glm::vec3(ring->gameObject().GetComponent<MeshRenderer>()->color);
    EXPECT_NEAR(glm::length(Pixel(x, y) - color), 0.0f, 0.1f) << "ring rim at " << x << "," << y;
}
