#pragma once
// Loading indicators. KLW_LoadingScreen is the "LoadingScreen" scene's controller: it shows its
// ads, waits, loads GameManager::NextSceneToLoad in the background with activation held back,
// moves its bar by a smoothing rule and lets the scene in once both the bar and the load are
// ready. KLW_FakeLoadingScreen is a panel that pretends to load for a while, then shows a target.
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace ZelvikGames::Kilnworks {

class KLW_LoadingScreen : public engine::Component {
  public:
    enum class LoadingTypes : int32_t { Bar = 0, Icon = 1 };

    float DelayTime = 3;  // game-time seconds before the background load starts
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Handle<engine::GameObject> LoadingBar;
    engine::Handle<engine::Image> LoadingBarFill;
    engine::Handle<engine::GameObject> LoadingIcon;
    std::shared_ptr<engine::AsyncOperation> Async;
    bool LevelLoadComplete = false;  // the activation routine has been started

    // The bar's fill, kept here and mirrored into LoadingBarFill when there is one, so the icon
    // type (or a scene without a fill image) still reaches the activation.
    float FillAmount() const { return fill_; }

    void Start() override;
    void Update() override;

  private:
    void InitializeController();
    void InitializeAds();
    void SetFill(float value);
    engine::Routine StartLevelLoad();
    engine::Routine ActivateLevel();

    float fill_ = 0;
};

class KLW_FakeLoadingScreen : public engine::Component {
  public:
    enum class LoadingType : int32_t { Bar = 0, Icon = 1 };

    float fakeLoadDuration = 3;  // game-time seconds; 0 or less ends on the first update
    LoadingType loadingType = LoadingType::Bar;
    engine::Handle<engine::GameObject> loadingBar;
    engine::Handle<engine::Image> loadingBarFill;
    engine::Handle<engine::GameObject> loadingIcon;
    engine::Handle<engine::GameObject> objectToActivateAfterLoading;
    bool isLoading = false;
    float timer = 0;

    // Restarts from zero when called again.
    void StartFakeLoading(engine::GameObject* objectToActivate);
    void Update() override;

  private:
    void OnFakeLoadingComplete();
};

}  // namespace ZelvikGames::Kilnworks
