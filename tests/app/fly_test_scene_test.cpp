/*
 * Loads the flight test scene and the race scene and checks that they don't share a kind of racer:
 * the first has a FlyController and no Player, the second a Player and no FlyController.
 */
#include <gtest/gtest.h>

#include "app/fly_test_scene.h"
#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "kilnworks/save_data.h"
#include "race/camera_follow.h"
#include "race/fly_controller.h"
#include "race/player.h"
#include "test_world.h"

using namespace engine;

using FlyTestSceneTest = WorldTest;

// The flight controller has a racer of its own, never the player's.
TEST_F(FlyTestSceneTest, TheTestRacerFliesOnItsOwnWithAChaseCamera) {
    app::RegisterFlyTestScene();
    ASSERT_TRUE(SceneManager::LoadScene(app::kFlyTestScene));
    // The casts keep the half pixel of an odd size: a height of 1081 gives 540.5, not 540.
    Input::Scripted().SetMousePosition(
        {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2});
    Input::Scripted().Press(KeyCode::W);
    RunFrames(2);
    auto* fly = FindObjectOfType<FlyController>();
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->CompareTag("Player"));
    EXPECT_EQ(FindObjectOfType<Player>(), nullptr);
    const glm::vec3 start = fly->transform().position();
    RunFor(3);
    // Straight-line distance, so the racer must average over 20 / 3, about 6.7 units a second, and
    // circling back fails.
    EXPECT_GT(glm::distance(fly->transform().position(), start), 20.0f);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponent<CameraFollow>(), nullptr);
    EXPECT_LT(glm::distance(cam->transform().position(), fly->transform().position()), 15.0f);
}

TEST_F(FlyTestSceneTest, TheRaceHasNoFlightControllerOnItsRacers) {
    app::RegisterGameTemplates();
    app::RegisterRaceScene();
    ASSERT_TRUE(SceneManager::LoadScene(app::kRaceScene));
    RunFrames(2);
    // Without this check, a scene that spawned no racers would pass the next one.
    EXPECT_NE(FindObjectOfType<Player>(), nullptr);
    EXPECT_EQ(FindObjectOfType<FlyController>(), nullptr);
}
