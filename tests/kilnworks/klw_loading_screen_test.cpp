/*
 * Runs two loading screens frame by frame on a controlled clock and checks when they change what
 * is shown. The first group registers a loader scene, stores a target in the game manager, enters
 * the scene and follows the screen's bar until the target scene becomes active. Load progress
 * comes from a scripted function of the frame count where a test needs a slow or stuck load. The
 * second group needs no scene change: it builds a panel by hand, starts its timed pretence and
 * watches the target panel take its place.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_system.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_loading_screen.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::GameObject;
using engine::Image;
using engine::SceneManager;
using engine::Time;
using Scenes = GameManager::Scenes;

namespace {

constexpr const char* kLoader = "Loader";

// A loading scene laid out as the fixture says, loading the target that a screen stored in the
// game manager; the background load's progress is scripted.
class LoadingScreenTest : public KitTest {
  protected:
    // The builder runs on each entry to the loader scene, not here. It reads the fixture's members
    // at that moment, so a test must change type or withFillImage before it calls Open.
    LoadingScreenTest() {
        SceneManager::Register(kLoader, [this] {
            BuildSoundController();
            GameObject* bar = GameObject::Create("LoadingBar");
            Image* fill = nullptr;
            // Without the image, fill stays null and the screen gets a null LoadingBarFill, which
            // the icon test relies on.
            if (withFillImage)
                fill = GameObject::Create("Fill")->AddComponent<Image>(
                    [](Image& i) { i.type = Image::Type::Filled; });
            GameObject* icon = GameObject::Create("LoadingIcon");
            barObject = bar;
            iconObject = icon;
            fillImage = fill;
            GameObject::Create("LoadingScreen")
                ->AddComponent<KLW_LoadingScreen>([&](KLW_LoadingScreen& l) {
                    l.LoadingType = type;
                    l.LoadingBar = bar;
                    l.LoadingBarFill = fill;
                    l.LoadingIcon = icon;
                });
        });
    }

    // The target is stored before the scene is entered, so the screen finds it from its first
    // frame on. firstFrame is read after that frame has run and is the zero point for the delay
    // checks.
    void Open(Scenes target) {
        GameManager::Instance().NextSceneToLoad = target;
        EnterScene(kLoader);
        screen = GameObject::Find("LoadingScreen")->GetComponent<KLW_LoadingScreen>();
        RunFrames(1);  // its first frame
        firstFrame = Time::time();
    }
    // Drops the scene name and passes on just the frame count, so one curve serves whichever
    // target is loaded. Call it before Open, so that it is in place when the load begins.
    void Script(std::function<float(int)> progress) {
        engine::SceneSystem::current().SetAsyncProgress(
            [progress](const std::string&, int frames) { return progress(frames); });
    }
    static bool InScene(const char* name) { return SceneManager::GetActiveScene().name() == name; }

    KLW_LoadingScreen::LoadingTypes type = KLW_LoadingScreen::LoadingTypes::Bar;
    bool withFillImage = true;
    engine::Handle<KLW_LoadingScreen> screen;  // ends with its scene
    engine::Handle<GameObject> barObject, iconObject;
    engine::Handle<Image> fillImage;
    double firstFrame = 0;
};

TEST_F(LoadingScreenTest, WaitsThenFollowsTheLoadAndActivatesOneSecondAfterTheBarIsNearlyFull) {
    Script([](int frames) { return frames / 120.0f; });  // ready after 108 frames (1.8 s)
    Open(Scenes::MainMenu);
    EXPECT_TRUE(barObject->activeSelf());
    EXPECT_FALSE(iconObject->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return screen->Async != nullptr; }, 1000));
    // The load has to begin three seconds after the first frame; the tolerance is one and a half
    // frames, 0.025 s.
    EXPECT_NEAR(Time::time() - firstFrame, 3.0, 1.5 / 60.0);

    // Up to 0.8 the bar trails the load's progress; it never runs ahead of it.
    double nearlyFull = -1;
    float last = 0;
    // The limit on the clock ends the loop if the load stalls, and the assertions after it then
    // report the failure.
    while (!InScene("MainMenu") && Time::time() < 60) {
        // Progress is sampled before the frame, so the bar is compared with a value the load had
        // already reached.
        const float p = screen->Async->progress();
        RunFrames(1);
        // The handle goes empty if the scene changed during this frame; stopping here avoids
        // reading a screen that is gone.
        ASSERT_TRUE(screen);
        const float f = screen->FillAmount();
        EXPECT_GE(f, last);
        if (last < 0.8f) {
            // Taking the larger of the two lets the bar stand still but not climb past the load:
            // with p at 0.30 and last at 0.31, it may stay at 0.31.
            EXPECT_LE(f, std::max(p, last) + 1e-6f);
        }
        EXPECT_FLOAT_EQ(fillImage->fillAmount(), f);
        if (nearlyFull < 0 && f >= 0.98f) nearlyFull = Time::time();
        last = f;
        // Leaving on the frame that sets the flag lets the check below show that the loader scene
        // is still active at that point.
        if (screen->LevelLoadComplete) break;
    }
    ASSERT_GT(nearlyFull, 0);
    EXPECT_TRUE(screen->LevelLoadComplete);
    EXPECT_FALSE(InScene("MainMenu"));
    ASSERT_TRUE(RunUntil([] { return InScene("MainMenu"); }, 600));
    EXPECT_NEAR(Time::time() - nearlyFull, 1.0, 2.5 / 60.0);
}

TEST_F(LoadingScreenTest, TheBarStaysWithAStuckLoadAndTheSceneWaitsForIt) {
    // The load sticks at 0.5 for ten seconds, then is ready at once.
    Script([](int frames) { return frames < 600 ? 0.5f : 0.9f; });
    Open(Scenes::MainMenu);
    // Three seconds of waiting leave about nine for the load, some 540 frames, so it is still
    // below the 600 at which it gets unstuck.
    RunFor(3.0 + 9.0);
    EXPECT_NEAR(screen->FillAmount(), 0.5f, 0.01f);
    EXPECT_FALSE(screen->LevelLoadComplete);
    ASSERT_TRUE(RunUntil([] { return InScene("MainMenu"); }, 1000));
}

TEST_F(LoadingScreenTest, ALongFrameFillsTheBarToExactlyOneAndActivatesOnceReady) {
    Open(Scenes::MainMenu);
    ASSERT_TRUE(RunUntil([&] { return screen->FillAmount() >= 0.8f; }, 2000));
    // One quarter-second step starting at 0.8 or more must land on 1 without overshooting, and
    // completion must be noticed in that same frame.
    clock().SetFrameSeconds(0.25);
    RunFrames(1);
    EXPECT_FLOAT_EQ(screen->FillAmount(), 1.0f);
    EXPECT_TRUE(screen->LevelLoadComplete);
    // At 0.25 s a frame, 20 frames cover five seconds, well beyond the one-second delay before
    // activation.
    ASSERT_TRUE(RunUntil([] { return InScene("MainMenu"); }, 20));
}

TEST_F(LoadingScreenTest, TheIconTypeWithoutAFillImageStillActivates) {
    type = KLW_LoadingScreen::LoadingTypes::Icon;
    withFillImage = false;
    Open(Scenes::MainMenu);
    EXPECT_FALSE(barObject->activeSelf());
    EXPECT_TRUE(iconObject->activeSelf());
    ASSERT_TRUE(RunUntil([] { return InScene("MainMenu"); }, 2000));
}

TEST_F(LoadingScreenTest, OnlyTheGameplayTargetCrossFadesToTheGameplayMusic) {
    for (Scenes target : {Scenes::MainMenu, Scenes::GamePlay}) {
        SCOPED_TRACE(ToString(target));
        Open(target);
        KLW_SFXController* sfx = KLW_SFXController::Instance();
        ASSERT_NE(sfx, nullptr);
        // Both passes start from the menu music, so the main menu pass proves that the clip was
        // left alone and the gameplay pass that it was replaced.
        sfx->PlayMusicLoop(KLW_SFXController::SoundType::MenusMusic);
        // The enum value's text doubles as the name of the scene to wait for.
        ASSERT_TRUE(RunUntil([&] { return InScene(ToString(target).c_str()); }, 2000));
        RunFor(2.0);  // both halves of a cross-fade
        EXPECT_EQ(sfx->BGAudioSource->clip,
                  target == Scenes::GamePlay ? sfx->GamePlayMusic : sfx->MenusMusic);
    }
}

// A panel that pretends to load, with a bar or an icon, in front of a target panel.
class FakeLoadingTest : public KitTest {
  protected:
    // Each call builds a fresh set of objects and points target and fill at the newest ones, so a
    // test that calls it in a loop has to pass the current target on.
    KLW_FakeLoadingScreen* Make(float duration, KLW_FakeLoadingScreen::LoadingType type) {
        target = GameObject::Create("ModePanel");
        target->SetActive(false);
        GameObject* panel = GameObject::Create("FakeLoading");
        GameObject* bar = GameObject::Create("Bar");
        bar->transform().SetParent(&panel->transform(), false);
        fill = bar->AddComponent<Image>([](Image& i) { i.type = Image::Type::Filled; });
        GameObject* icon = GameObject::Create("Icon");
        icon->transform().SetParent(&panel->transform(), false);
        auto* fake = panel->AddComponent<KLW_FakeLoadingScreen>([&](KLW_FakeLoadingScreen& f) {
            f.fakeLoadDuration = duration;
            f.loadingType = type;
            f.loadingBar = bar;
            f.loadingBarFill = fill;
            f.loadingIcon = icon;
        });
        // The panel starts hidden, so seeing it active later proves that StartFakeLoading switched
        // it on.
        panel->SetActive(false);
        return fake;
    }
    GameObject* target = nullptr;
    Image* fill = nullptr;
};

TEST_F(FakeLoadingTest, ShowsTheTargetAfterItsDurationWithTheBarFollowingTime) {
    KLW_FakeLoadingScreen* fake = Make(3.0f, KLW_FakeLoadingScreen::LoadingType::Bar);
    fake->StartFakeLoading(target);
    EXPECT_TRUE(fake->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    RunFor(1.5);
    // Half of three seconds gives 0.5. One frame moves the bar by 1/180, so the tolerance allows
    // for about three frames.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1.0f / 60.0f);
    EXPECT_FALSE(target->activeSelf());
    // The extra frame absorbs rounding in the summed frame times, which could otherwise end just
    // short of three seconds.
    RunFor(1.5 + 1.0 / 60.0);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(fake->gameObject().activeSelf());
    EXPECT_FALSE(fake->isLoading);

    // Again: from zero, and the same time.
    target->SetActive(false);
    fake->StartFakeLoading(target);
    // Still hidden at 2.9 s means the elapsed time was reset; time kept from the first run would
    // have ended this one early. The next 0.2 s crosses the three-second mark.
    RunFor(2.9);
    EXPECT_FALSE(target->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(FakeLoadingTest, ANonPositiveDurationEndsOnTheFirstUpdate) {
    for (float duration : {0.0f, -2.0f}) {
        SCOPED_TRACE(duration);
        KLW_FakeLoadingScreen* fake = Make(duration, KLW_FakeLoadingScreen::LoadingType::Icon);
        fake->StartFakeLoading(target);
        // Checked before a frame runs, so the choice between icon and bar must be made within the
        // StartFakeLoading call itself.
        EXPECT_TRUE(fake->loadingIcon->activeSelf());
        EXPECT_FALSE(fake->loadingBar->activeSelf());
        RunFrames(1);
        EXPECT_TRUE(target->activeSelf());
        EXPECT_FALSE(fake->gameObject().activeSelf());
    }
}

}  // namespace
