/*
 * Checks the full-screen cover that fades out before a scene change and back in after it. The
 * tests read the cover's alpha and its two input flags, the active scene, and the number of
 * scene-loaded subscribers, which must return to its old value after each change. Most first wait
 * for the start-up fade-in to end, because the cover blocks input until then. Times are measured
 * on the real clock, since fades must also run while the game is paused or slowed.
 */
#include <gmock/gmock.h>

#include "engine/tween/tweens.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/generic_enums.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::CanvasGroup;
using engine::SceneManager;
using engine::Time;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

// Global because the scene builder is a plain function with no fixture to write to. It outlives a
// test, so the fixture's constructor sets it back to zero.
int g_clicks = 0;

// A screen with one button in the middle that counts its clicks.
void BuildButtonScreen() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = 100; });
    engine::GameObject* go = engine::GameObject::Create("Button");
    go->transform().SetParent(&canvas->transform(), false);
    auto& rt = engine::RectTransform::Require(*go);
    rt.sizeDelta = {400, 200};
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>()->onClick.Add([] { ++g_clicks; });
}

class FadeSystemTest : public KitTest {
  protected:
    FadeSystemTest() {
        g_clicks = 0;
        // Both scenes share one builder, so a click counts the same on the old screen and the new
        // one.
        SceneManager::Register("ScreenA", BuildButtonScreen);
        SceneManager::Register("ScreenB", BuildButtonScreen);
    }

    // The component as the game manager makes it, not yet initialized.
    FadeSystem* MakeFade() {
        engine::GameObject* go = engine::GameObject::Create("FadeSystem");
        return go->AddComponent<FadeSystem>();
    }
    FadeSystem* MakeInitializedFade() {
        FadeSystem* f = MakeFade();
        f->Initialize(&f->transform());
        return f;
    }
    // Valid only after Initialize, which makes the canvas group; before that the handle is empty.
    CanvasGroup& Cover(FadeSystem* f) { return *f->fadeCanvasGroup; }
    // Blocking and Passing are not opposites: with just one of the two flags set, both are false.
    // Waiting for Passing therefore waits until both flags are cleared.
    static bool Blocking(const CanvasGroup& g) { return g.blocksRaycasts && g.interactable; }
    static bool Passing(const CanvasGroup& g) { return !g.blocksRaycasts && !g.interactable; }

    // Real seconds until pred holds.
    double RealSecondsUntil(const std::function<bool()>& pred) {
        // If the limit runs out the test is marked as failed, but the time spent is still
        // returned.
        const double start = Time::realtimeSinceStartupAsDouble();
        EXPECT_TRUE(RunUntil(pred, 2000));
        return Time::realtimeSinceStartupAsDouble() - start;
    }

    // Clicks the middle of the screen, where the button lies, and returns how many clicks got
    // through. It also runs one frame, so calling it in a loop moves a fade forward.
    int Clicks() {
        const int before = g_clicks;
        engine::EventSystem::current().Click({960, 540});
        RunFrames(1);
        return g_clicks - before;
    }

    std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
    int Subscribers() { return SceneManager::sceneLoaded().Count(); }
};

TEST_F(FadeSystemTest, InitializeBuildsOneViewAndFadesInOnRealTime) {
    FadeSystem* f = MakeFade();
    EXPECT_FLOAT_EQ(f->fadeSpeed, 1.0f);
    EXPECT_FALSE(f->fadeCanvasGroup);

    // On game time a fade of 0.5 s would take 50 real seconds at this scale.
    engine::Time::SetTimeScale(0.01f);
    f->Initialize(&f->transform());
    ASSERT_TRUE(f->fadeCanvasGroup);
    // The duration from the settings replaces the component's default of 1.
    EXPECT_FLOAT_EQ(f->fadeSpeed, 0.5f);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 1.0f);
    EXPECT_TRUE(Blocking(Cover(f)));

    const double took = RealSecondsUntil([&] { return Passing(Cover(f)); });
    // The tolerance is one and a half frames at 60 a second, 0.025 s.
    EXPECT_NEAR(took, 0.5, 1.5 / 60);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);

    // A second call keeps the view, its state and fadeSpeed.
    Settings().FadeDuration = 2.0f;
    // The new duration of 2 must not be taken over: the settings are read when the view is built,
    // and the view already exists.
    f->Initialize(&f->transform());
    EXPECT_EQ(engine::FindObjectsOfType<CanvasGroup>().size(), 1u);
    EXPECT_FLOAT_EQ(f->fadeSpeed, 0.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(f->fadeCanvasGroup.Get()));
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
}

TEST_F(FadeSystemTest, TheStartUpFadeInBlocksTouchesUntilItEnds) {
    EnterScene("ScreenA");
    FadeSystem* f = MakeInitializedFade();
    // The click lands during the fade-in, so the button beneath must not hear it.
    EXPECT_EQ(Clicks(), 0);
    RunUntil([&] { return Passing(Cover(f)); });
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(FadeSystemTest, WithFadesOffOrOfNoLengthScenesChangeAtOnceAndTheCoverStaysClear) {
    for (const bool off : {true, false}) {
        SCOPED_TRACE(off ? "FadeTransition false" : "FadeDuration 0");
        // The two passes differ in one setting each: first the switch is off with a normal length,
        // then the switch is on with a length of 0.
        Settings().FadeTransition = !off;
        Settings().FadeDuration = off ? 0.5f : 0.0f;
        EnterScene("ScreenA");
        FadeSystem* f = MakeInitializedFade();
        // The start-up fade-in runs with the switch off; with no length there is none.
        if (!off) {
            EXPECT_TRUE(Passing(Cover(f)));
        }
        RunUntil([&] { return Passing(Cover(f)); });
        EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);

        const int subscribers = Subscribers();
        f->LoadScene("MainMenu");
        // Without a fade there is nothing to do after the load, so no handler is added.
        EXPECT_EQ(Subscribers(), subscribers);
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), "MainMenu");
        EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
        EXPECT_TRUE(Passing(Cover(f)));
        // The name stays here, while a faded change empties it once the scene has been loaded.
        EXPECT_EQ(f->_sceneName, "MainMenu");
        engine::Destroy(&f->gameObject());
        // The frame lets the destruction take effect before the next pass makes a fade system of
        // its own.
        RunFrames(1);
    }
}

TEST_F(FadeSystemTest, AFadedChangeTakesFadeSpeedEachWayOnRealTimeWhilePaused) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    EnterScene("SplashScreen");
    engine::Time::SetTimeScale(0.01f);
    const float gameStart = Time::time();

    f->LoadScene(ToString(Scenes::MainMenu));
    EXPECT_TRUE(Blocking(Cover(f)));
    EXPECT_EQ(f->_sceneName, "MainMenu");
    // The scene may change only when the cover is fully opaque, so the time until the new scene is
    // active is the length of the fade-out.
    const double out = RealSecondsUntil([&] { return ActiveScene() == "MainMenu"; });
    EXPECT_NEAR(out, 0.5, 1.5 / 60);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 1.0f);
    EXPECT_TRUE(Blocking(Cover(f)));
    EXPECT_EQ(f->_sceneName, "");

    const double back = RealSecondsUntil([&] { return Passing(Cover(f)); });
    EXPECT_NEAR(back, 0.5, 1.5 / 60);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
    // Both fades together take about 1 real second, which is 0.01 s of game time at this scale.
    EXPECT_LT(Time::time() - gameStart, 0.02f);  // game time hardly moved
}

TEST_F(FadeSystemTest, PressesUnderTheCoverDoNotReachButtonsDuringAChange) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    EnterScene("ScreenA");
    // Shows that the button works with the cover clear; without this, the zero counted below would
    // prove nothing.
    ASSERT_EQ(Clicks(), 1);

    f->LoadScene("ScreenB");
    int reached = 0;
    // Fading out over the old screen.
    while (ActiveScene() != "ScreenB") reached += Clicks();
    // Fading back over the new one.
    while (!Passing(Cover(f))) reached += Clicks();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(FadeSystemTest, ASubscriptionLastsOnlyUntilTheNextSceneHasLoaded) {
    FadeSystem* f = MakeInitializedFade();
    const int subscribers = Subscribers();
    f->LoadScene("MainMenu");
    // The handler that starts the fade back is added by the load and must be gone once the scene
    // is there. If it stayed, each change would leave one more behind.
    EXPECT_EQ(Subscribers(), subscribers + 1);
    RunUntil([&] { return ActiveScene() == "MainMenu"; });
    EXPECT_EQ(Subscribers(), subscribers);

    // A later scene load that did not come through the fade system leaves the cover alone.
    RunUntil([&] { return Passing(Cover(f)); });
    EnterScene("LevelSelection");
    RunFrames(40);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
}

// Mended: an unknown name would leave the cover opaque and blocking for ever.
TEST_F(FadeSystemTest, AnUnknownSceneFadesBackAndTheNextLoadWorks) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    EnterScene("ScreenA");
    const int subscribers = Subscribers();

    f->LoadScene("Nowhere");
    RunUntil([&] { return Passing(Cover(f)); }, 200);
    EXPECT_TRUE(Passing(Cover(f)));
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
    EXPECT_EQ(ActiveScene(), "ScreenA");
    // No scene was loaded, so the handler had to be removed on the failure path instead.
    EXPECT_EQ(Subscribers(), subscribers);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
    EXPECT_EQ(Clicks(), 1);

    // A following good load shows that the failed one left no state behind that blocks the next.
    f->LoadScene("MainMenu");
    RunUntil([&] { return ActiveScene() == "MainMenu"; }, 200);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    RunUntil([&] { return Passing(Cover(f)); }, 200);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
    EXPECT_EQ(Subscribers(), subscribers);
}

TEST_F(FadeSystemTest, AHeldAsyncLoadIsReleasedAfterTheFadeOut) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    auto op = SceneManager::LoadSceneAsync("MainMenu");
    // Holds the loaded scene back, so the operation cannot finish however many frames run.
    op->allowSceneActivation = false;
    RunFrames(3);
    EXPECT_FALSE(op->isDone());

    f->LoadSceneAsync(op);
    EXPECT_EQ(f->op, op);
    // Handing the operation over must not release it yet, or the new scene would appear before the
    // cover is opaque.
    EXPECT_FALSE(op->allowSceneActivation);
    const double out = RealSecondsUntil([&] { return op->isDone(); });
    // One frame more tolerance than for a plain load, as the operation has to complete after its
    // release.
    EXPECT_NEAR(out, 0.5, 2.5 / 60);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    // The finished operation is let go, so a later change cannot release it again.
    EXPECT_FALSE(f->op);
    RunUntil([&] { return Passing(Cover(f)); });
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
}

TEST_F(FadeSystemTest, WithFadesOffAHeldAsyncLoadIsReleasedAtOnce) {
    Settings().FadeTransition = false;
    FadeSystem* f = MakeInitializedFade();
    auto op = SceneManager::LoadSceneAsync("MainMenu");
    op->allowSceneActivation = false;
    f->LoadSceneAsync(op);
    // Checked before any frame runs: the release happens inside the call itself.
    EXPECT_TRUE(op->allowSceneActivation);
    f->LoadSceneAsync(nullptr);  // nothing held: nothing happens
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

// Same fault as the unknown name: a failed or missing operation never brings a loaded scene.
TEST_F(FadeSystemTest, AFailedOrMissingAsyncLoadFadesBack) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    const int subscribers = Subscribers();
    for (auto op :
         {SceneManager::LoadSceneAsync("Nowhere"), std::shared_ptr<engine::AsyncOperation>()}) {
        f->LoadSceneAsync(op);
        // With fades on, even an empty operation raises the cover, unlike the call with fades off,
        // so the way back has to work for it too.
        EXPECT_TRUE(Blocking(Cover(f)));
        RunUntil([&] { return Passing(Cover(f)); }, 200);
        EXPECT_TRUE(Passing(Cover(f)));
        EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);
        EXPECT_EQ(Subscribers(), subscribers);
    }
}

TEST_F(FadeSystemTest, AnAdditiveLoadKeepsTheCurrentSceneAndStoresTheDuration) {
    FadeSystem* f = MakeInitializedFade();
    RunUntil([&] { return Passing(Cover(f)); });
    EnterScene("ScreenA");
    const int scenes = SceneManager::sceneCount();
    f->LoadSceneAdditive("MainMenu", 2.5f);
    EXPECT_FLOAT_EQ(f->LoadDuration(), 2.5f);
    // An additive load adds to the scene count instead of replacing, so the change shows there and
    // not in the active scene.
    ASSERT_TRUE(RunUntil([&] { return SceneManager::sceneCount() == scenes + 1; }, 200));
    EXPECT_EQ(ActiveScene(), "ScreenA");
    RunUntil([&] { return Passing(Cover(f)); }, 200);
    EXPECT_FLOAT_EQ(Cover(f).alpha, 0.0f);

    Settings().FadeTransition = false;
    f->LoadSceneAdditive("LevelSelection", 1.0f);
    RunFrames(1);
    // With fades off one frame is enough, and the first added scene is still loaded: the count is
    // two above the start.
    EXPECT_EQ(SceneManager::sceneCount(), scenes + 2);
}

TEST_F(FadeSystemTest, TheCoverIsDrawnAndHitAboveEveryOtherCanvas) {
    EnterScene("ScreenA");
    FadeSystem* f = MakeInitializedFade();
    // Taken during the start-up fade-in, while the cover still accepts hits. The button's canvas
    // has sorting order 100, so the cover must sort above that.
    engine::GameObject* top = engine::EventSystem::current().RaycastTop({960, 540});
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->transform().IsChildOf(f->fadeCanvasGroup->transform()));
    // Hit order and drawing order are checked separately; the last canvas in the sorted list is
    // the one drawn on top.
    EXPECT_EQ(engine::Canvas::SortingCanvasesInOrder().back(),
              f->fadeCanvasGroup->GetComponent<engine::Canvas>());
}

TEST_F(FadeSystemTest, TheGameScenesAreRegisteredUnderTheirNames) {
    for (Scenes s : {Scenes::SplashScreen, Scenes::LoadingScreen, Scenes::MainMenu,
                     Scenes::LevelSelection, Scenes::PlayerSelection, Scenes::GamePlay}) {
        SCOPED_TRACE(ToString(s));
        EXPECT_TRUE(SceneManager::HasScene(ToString(s)));
        // Entering the scene as well shows that the registered entry can be loaded and becomes
        // active under the same name.
        EnterScene(ToString(s));
        EXPECT_EQ(ActiveScene(), ToString(s));
    }
}

}  // namespace
