/*
 * Drives two loading indicators. In the real one, Start launches StartLevelLoad, which fills Async
 * after the delay; Update watches Async, moves the fill and starts ActivateLevel, which finally
 * allows the scene in. The fake one is a timer: StartFakeLoading arms it and shows the panel, and
 * Update swaps the panel for its target when the time is up.
 */
#include "kilnworks/klw_loading_screen.h"

#include <algorithm>

#include "kilnworks/game_manager.h"
#include "kilnworks/klw_sfx_controller.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

using engine::Time;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Tidewell::AdType;

namespace {
// Limits the blend factors in Update, so a long frame lands on the target instead of overshooting
// it.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void KLW_LoadingScreen::Start() {
    InitializeController();
    StartCoroutine(StartLevelLoad());
    InitializeAds();
}

void KLW_LoadingScreen::InitializeController() {
    if (engine::GameObject* bar = LoadingBar.Get()) bar->SetActive(false);
    if (engine::GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
    SetFill(0);
    engine::GameObject* shown =
        LoadingType == LoadingTypes::Icon ? LoadingIcon.Get() : LoadingBar.Get();
    if (shown) shown->SetActive(true);
}

void KLW_LoadingScreen::InitializeAds() {
    ::Tidewell* ads = ::Tidewell::Instance();
    if (!ads) return;
    ads->ShowAd(AdType::Interstitial, PlacementNames::LoadingScreen);
    ads->ShowAd(AdType::Banner, PlacementNames::Banner);
    ads->ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle);
}

void KLW_LoadingScreen::SetFill(float value) {
    fill_ = value;
    if (engine::Image* image = LoadingBarFill.Get()) image->SetFillAmount(value);
}

void KLW_LoadingScreen::Update() {
    if (!Async || Async->isDone()) return;
    const float p = Async->progress();
    const float dt = Time::deltaTime();
    float f = fill_;
    // The fill cannot pass p here, so reaching 0.8 takes a real progress of at least 0.8. With f
    // 0.4, p 0.9 and a frame of 0.02 s it moves by 0.5 * 0.02 to 0.41.
    if (f < 0.8f) {
        // Follows the real progress at one gap per second up to 0.8.
        SetFill(f + (p - f) * Clamp01(dt));
        return;
    }
    // Then runs towards full at five gaps per second.
    if (f < 1.0f) {
        // From 0.8, a frame of 0.02 s adds 0.2 * 0.1 and gives 0.82.
        f = f + (1.0f - f) * Clamp01(5.0f * dt);
        SetFill(f);
    }
    if (f >= 0.98f && p >= 0.9f && !LevelLoadComplete) {
        // Set before the routine starts; otherwise the following frames would start more of them
        // during its one-second wait.
        LevelLoadComplete = true;
        StartCoroutine(ActivateLevel());
    }
}

engine::Routine KLW_LoadingScreen::StartLevelLoad() {
    co_await engine::WaitSeconds(DelayTime);
    Async = engine::SceneManager::LoadSceneAsync(ToString(GameManager::Instance().NextSceneToLoad));
    // Held back at once, or the new scene could take over before ActivateLevel has run.
    Async->allowSceneActivation = false;
    // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice, which would
    // release the captured operation once too often.
    std::shared_ptr<engine::AsyncOperation> op = Async;
    engine::WaitUntil loaded([op] { return op->isDone(); });
    co_await loaded;
}

engine::Routine KLW_LoadingScreen::ActivateLevel() {
    if (GameManager::Instance().NextSceneToLoad == GameManager::Scenes::GamePlay &&
        GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->CrossFadeMusicLoop(
            KLW_SFXController::SoundType::GamePlayMusic);
    if (::Tidewell* ads = ::Tidewell::Instance()) {
        ads->HideAd(AdType::Banner);
        ads->HideAd(AdType::MediumRectangle);
    }
    co_await engine::WaitSeconds(1.0f);
    if (Async) Async->allowSceneActivation = true;
}

void KLW_FakeLoadingScreen::StartFakeLoading(engine::GameObject* objectToActivate) {
    objectToActivateAfterLoading = objectToActivate;
    timer = 0;
    isLoading = true;
    if (engine::GameObject* bar = loadingBar.Get()) bar->SetActive(false);
    if (engine::GameObject* icon = loadingIcon.Get()) icon->SetActive(false);
    if (loadingType == LoadingType::Bar) {
        if (engine::GameObject* bar = loadingBar.Get()) {
            bar->SetActive(true);
            if (engine::Image* fill = loadingBarFill.Get()) fill->SetFillAmount(0);
        }
    } else if (engine::GameObject* icon = loadingIcon.Get()) {
        icon->SetActive(true);
    }
    // The timer moves in Update, so the panel is switched on even if it was hidden when this was
    // called.
    gameObject().SetActive(true);
}

void KLW_FakeLoadingScreen::Update() {
    if (!isLoading) return;
    timer += Time::deltaTime();
    // A duration of 3 s with 1.5 s elapsed gives 0.5; a duration of 0 or less skips the division
    // and counts as finished.
    const float t = fakeLoadDuration > 0 ? Clamp01(timer / fakeLoadDuration) : 1.0f;
    if (loadingType == LoadingType::Bar)
        if (engine::Image* fill = loadingBarFill.Get()) fill->SetFillAmount(t);
    if (t >= 1.0f) {
        // Cleared first, so the completion runs once per start.
        isLoading = false;
        OnFakeLoadingComplete();
    }
}

void KLW_FakeLoadingScreen::OnFakeLoadingComplete() {
    // An empty or vanished target is skipped, and the panel still closes.
    if (engine::GameObject* target = objectToActivateAfterLoading.Get()) target->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace ZelvikGames::Kilnworks
