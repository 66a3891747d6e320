#pragma once
// The game kit's one way of changing scenes: a full-screen cover ("Prefabs/Fader") that fades to
// opaque and blocks input while a scene loads, then fades back once the new scene has loaded.
// Fades run on real time, so a paused game fades at full speed. With the fade switched off or a
// duration of 0, scenes change at once.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "shared/singleton.h"

namespace ZelvikGames::Kilnworks {

class FadeSystem : public SingletonPersistent<FadeSystem> {
  public:
    static constexpr const char* kFaderTemplate = "Prefabs/Fader";

    // The fader view's canvas group; its alpha is the cover's opacity. Empty until Initialize.
    engine::Handle<engine::CanvasGroup> fadeCanvasGroup;
    // Name of the scene being loaded; cleared once a scene has loaded.
    std::string _sceneName;
    // Seconds of one fade (in or out).
    float fadeSpeed = 1.0f;
    // The held load of LoadSceneAsync; cleared once a scene has loaded.
    std::shared_ptr<engine::AsyncOperation> op;

    float LoadDuration() const { return loadDuration_; }
    void SetLoadDuration(float value) { loadDuration_ = value; }

    // Builds the fader view once, hangs it under `parent` and fades it in from opaque.
    void Initialize(engine::Transform* parent);
    void LoadScene(const std::string& sceneName);
    // Releases a load whose activation the caller held back, after the fade-out.
    void LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene);
    void LoadSceneAdditive(const std::string& sceneName, float loadDuration);

  private:
    // Off, or a fade of 0 s: scenes change at once and the cover stays hidden.
    bool Fades() const;
    void Load(const std::string& sceneName, engine::LoadSceneMode mode);
    void FadeOutThen(std::function<void()> onCovered);
    void FadeBack();
    // A faded change that can never bring a scene-loaded notification: stop waiting for one.
    void AbandonLoad(const std::string& reason);
    void OnLoadSceneCompleted(engine::Scene scene, engine::LoadSceneMode mode);
    void ToggleCanvasGroup(bool state);

    float loadDuration_ = 0.0f;
};

}  // namespace ZelvikGames::Kilnworks
