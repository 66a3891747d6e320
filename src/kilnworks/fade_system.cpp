/*
 * Runs a faded scene change as a chain of callbacks: cover the screen, start or release the load,
 * wait for the scene-loaded event, uncover. FadeOutThen subscribes OnLoadSceneCompleted; that
 * handler, or AbandonLoad when no event can come, unsubscribes it, fades back and clears the held
 * load.
 */
#include "kilnworks/fade_system.h"

#include "engine/tween/tweens.h"
#include "kilnworks/klw_settings.h"
#include "shared/shared_utils.h"

namespace ZelvikGames::Kilnworks {

using engine::LoadSceneMode;
using engine::SceneManager;
using Settings::KLWSettings;
using Shared::SharedUtils;

void FadeSystem::Initialize(engine::Transform* parent) {
    // A copy that is removing itself (another instance lives) builds nothing.
    if (fadeCanvasGroup || IsDestroying()) return;
    engine::GameObject* view = engine::Resources::Instantiate(kFaderTemplate, &transform());
    engine::CanvasGroup* group = view ? view->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) {
        // Scene changes still work, only without a cover.
        SharedUtils::Log(std::string("FadeSystem: the template \"") + kFaderTemplate +
                             "\" is missing or has no canvas group",
                         SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
        if (view) engine::Destroy(view);
        return;
    }
    fadeCanvasGroup = group;
    view->transform().SetParent(parent, true);
    fadeSpeed = KLWSettings::GetFadeDuration();
    // With a duration of 0 no tween runs whose end would hand input back, so the cover is made
    // clear and unblocked right here.
    if (fadeSpeed <= 0) {
        group->alpha = 0.0f;
        ToggleCanvasGroup(false);
        return;
    }
    // Also with the fade switched off: the start-up fade-in covers the first screen's set-up.
    group->alpha = 1.0f;
    FadeBack();
}

// Asked anew for each change, so the settings switch applies from the next one on, while fadeSpeed
// is read from the settings in Initialize. Requiring a live cover here is what lets FadeOutThen
// dereference the handle.
bool FadeSystem::Fades() const {
    return KLWSettings::EnableFadeTransition() && fadeSpeed > 0 && fadeCanvasGroup;
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    _sceneName = sceneName;
    Load(sceneName, LoadSceneMode::Single);
}

void FadeSystem::LoadSceneAdditive(const std::string& sceneName, float loadDuration) {
    SetLoadDuration(loadDuration);
    _sceneName = sceneName;
    Load(sceneName, LoadSceneMode::Additive);
}

void FadeSystem::Load(const std::string& sceneName, LoadSceneMode mode) {
    if (!Fades()) {
        SceneManager::LoadScene(sceneName, mode);
        return;
    }
    // The callback runs after this call has returned, so it owns copies of the name and mode. The
    // load is tried even if the component has gone by then; only the fade back needs it.
    FadeOutThen([self = engine::Handle<FadeSystem>(this), sceneName, mode] {
        if (!SceneManager::LoadScene(sceneName, mode) && self)
            self->AbandonLoad("scene \"" + sceneName + "\" is not a scene of the build");
    });
}

void FadeSystem::LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene) {
    op = std::move(scene);
    if (!Fades()) {
        if (op) op->allowSceneActivation = true;
        return;
    }
    FadeOutThen([self = engine::Handle<FadeSystem>(this)] {
        if (!self) return;
        const auto& held = self->op;
        // A load that is done but did not succeed would bring no scene-loaded event, and the cover
        // would stay up, so it is abandoned. One still in progress has isDone() false, passes the
        // test and is allowed to activate.
        if (held && !(held->isDone() && !held->succeeded())) {
            held->allowSceneActivation = true;
            return;
        }
        self->AbandonLoad(held ? "the scene load failed" : "no scene load is held");
    });
}

void FadeSystem::FadeOutThen(std::function<void()> onCovered) {
    // Input is blocked before the tween starts, so no touch reaches the old screen while it
    // darkens. Subscribing before onCovered can start the load means its event cannot be missed.
    ToggleCanvasGroup(true);
    SceneManager::sceneLoaded().Add(this, &FadeSystem::OnLoadSceneCompleted);
    engine::Tweens::Fade(*fadeCanvasGroup, 1.0f, fadeSpeed)
        .SetRealTime()
        .OnComplete(std::move(onCovered));
}

// The tweens' callbacks hold the component weakly: the view may outlive it when it hangs under
// another parent.
void FadeSystem::FadeBack() {
    if (engine::CanvasGroup* group = fadeCanvasGroup.Get())
        engine::Tweens::Fade(*group, 0.0f, fadeSpeed)
            .SetRealTime()
            .OnComplete([self = engine::Handle<FadeSystem>(this)] {
                // Input returns only once the cover is fully clear.
                if (self) self->ToggleCanvasGroup(false);
            });
}

void FadeSystem::AbandonLoad(const std::string& reason) {
    SharedUtils::Log("FadeSystem: " + reason + "; fading back", SharedUtils::MessageSource::KLW,
                     SharedUtils::MessageTypes::Error);
    // Left subscribed, the handler would react to some later, unrelated scene load.
    SceneManager::sceneLoaded().Remove(this, &FadeSystem::OnLoadSceneCompleted);
    FadeBack();
    op.reset();
    _sceneName.clear();
}

void FadeSystem::OnLoadSceneCompleted(engine::Scene, LoadSceneMode) {
    FadeBack();
    SceneManager::sceneLoaded().Remove(this, &FadeSystem::OnLoadSceneCompleted);
    op.reset();
    _sceneName.clear();
}

void FadeSystem::ToggleCanvasGroup(bool state) {
    if (engine::CanvasGroup* group = fadeCanvasGroup.Get()) {
        group->interactable = state;
        group->blocksRaycasts = state;
    }
}

}  // namespace ZelvikGames::Kilnworks
