/*
 * Follows the loading scene from the target stored in the game manager to that scene becoming
 * active, timing the wait between on the game clock.
 */
#include <gtest/gtest.h>

#include "app/game_scenes.h"
#include "engine/engine.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_loading_screen.h"
#include "test_world.h"

using namespace ZelvikGames::Kilnworks;
using engine::SceneManager;
using engine::Time;

namespace {

using LoadingSceneTest = WorldTest;

// The game's loading scene: its bar, a 3 s wait, then the target that a screen stored.
TEST_F(LoadingSceneTest, ShowsItsBarWaitsThreeSecondsAndOpensTheStoredTarget) {
    app::RegisterGameScenes();
    app::RegisterGameTemplates();
    // Must precede the load, and it is the scene the last check waits for.
    GameManager::Instance().NextSceneToLoad = GameManager::Scenes::LevelSelection;
    ASSERT_TRUE(SceneManager::LoadScene("LoadingScreen"));
    RunFrames(2);  // the load, then the controller's first frame
    const double first = Time::time();
    engine::Handle<KLW_LoadingScreen> screen(engine::FindObjectOfType<KLW_LoadingScreen>());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->LoadingType, KLW_LoadingScreen::LoadingTypes::Bar);
    ASSERT_TRUE(screen->LoadingBar && screen->LoadingBarFill);
    EXPECT_TRUE(screen->LoadingBar->activeSelf());
    EXPECT_FALSE(screen->LoadingIcon->activeSelf());
    // Async stays null during the wait, so its first non-null frame marks the end.
    ASSERT_TRUE(RunUntil([&] { return screen->Async != nullptr; }, 600));
    // The slack is one and a half frames of 1/60 s, 0.025 s: 2.975 to 3.025 s passes.
    EXPECT_NEAR(Time::time() - first, 3.0, 1.5 / 60.0);
    EXPECT_TRUE(
        RunUntil([] { return SceneManager::GetActiveScene().name() == "LevelSelection"; }, 900));
}

}  // namespace
