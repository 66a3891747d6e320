#pragma once
// A panel that pretends to load for a fixed game time, then shows a target object and hides
// itself. The main menu puts it in front of its mode panel.
#include <cstdint>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ZelvikGames::Kilnworks {

class KLW_FakeLoadingScreen : public engine::Component {
  public:
    enum class LoadingType : int32_t { Bar = 0, Icon = 1 };

    float fakeLoadDuration = 3.0f;  // game seconds
    LoadingType loadingType = LoadingType::Bar;
    engine::Handle<engine::GameObject> loadingBar;
    engine::Handle<engine::Image> loadingBarFill;
    engine::Handle<engine::GameObject> loadingIcon;
    engine::Handle<engine::GameObject> objectToActivateAfterLoading;
    bool isLoading = false;
    float timer = 0.0f;

    // Restarts from zero when a fake load is already running.
    void StartFakeLoading(engine::GameObject* objectToActivate);
    void Update() override;

  private:
    void OnFakeLoadingComplete();
};

}  // namespace ZelvikGames::Kilnworks
