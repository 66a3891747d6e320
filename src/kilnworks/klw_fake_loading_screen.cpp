/*
 * Runs a timed wait behind a panel: starting it resets the clock and picks the indicator, each
 * frame adds game time, and the end shows the target and hides the panel.
 */
#include "kilnworks/klw_fake_loading_screen.h"

#include <algorithm>

namespace ZelvikGames::Kilnworks {

using namespace engine;

void KLW_FakeLoadingScreen::StartFakeLoading(GameObject* objectToActivate) {
    objectToActivateAfterLoading = objectToActivate;
    timer = 0.0f;
    isLoading = true;
    // Both indicators go off first, so a restart with another type leaves only one showing.
    if (loadingBar) loadingBar->SetActive(false);
    if (loadingIcon) loadingIcon->SetActive(false);
    if (loadingType == LoadingType::Bar && loadingBar) {
        loadingBar->SetActive(true);
        if (loadingBarFill) loadingBarFill->SetFillAmount(0.0f);
    } else if (loadingType == LoadingType::Icon && loadingIcon) {
        loadingIcon->SetActive(true);
    }
    gameObject().SetActive(true);
}

void KLW_FakeLoadingScreen::Update() {
    if (!isLoading) return;
    timer += Time::deltaTime();
    // A zero duration ends at once instead of dividing by zero.
    const float t =
        fakeLoadDuration > 0.0f ? std::clamp(timer / fakeLoadDuration, 0.0f, 1.0f) : 1.0f;
    if (loadingType == LoadingType::Bar && loadingBarFill) loadingBarFill->SetFillAmount(t);
    if (t >= 1.0f) {
        // Cleared before the finish so the end runs once per start; 1.5 of 3 seconds gives a fill
        // of 0.5.
        isLoading = false;
        OnFakeLoadingComplete();
    }
}

void KLW_FakeLoadingScreen::OnFakeLoadingComplete() {
    if (objectToActivateAfterLoading) objectToActivateAfterLoading->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace ZelvikGames::Kilnworks
