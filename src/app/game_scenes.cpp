#include "app/game_scenes.h"

#include <functional>
#include <string>

#include "app/menu_scenes.h"
#include "engine/engine.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_notification_manager.h"

namespace app {

using namespace engine;
using ZelvikGames::Kilnworks::FadeSystem;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

// Moves on through the fade system a few game seconds after its scene came up: the splash to
// the menu, the loading scene to the scene it was asked for.
class MoveOnAfter : public Component {
  public:
    float seconds = 3.0f;
    std::function<std::string()> target;

    void Start() override {
        Invoke(
            "MoveOn",
            [this] {
                if (FadeSystem* fade = SingletonPersistent<FadeSystem>::Instance())
                    fade->LoadScene(target());
            },
            seconds);
    }
};

void MoveOn(const std::string& name, std::function<std::string()> target) {
    GameObject::Create(name)->AddComponent<MoveOnAfter>(
        [&](MoveOnAfter& m) { m.target = std::move(target); });
}

}  // namespace

void RegisterGameScenes() {
    SceneManager::Register(ToString(Scenes::SplashScreen), [] {
        ZelvikGames::Kilnworks::BuildSoundController();
        ZelvikGames::Kilnworks::BuildNotificationManager();
        GameManager::Instance().InitializeGame();
        MoveOn("Splash", [] { return ToString(Scenes::MainMenu); });
    });
    SceneManager::Register(ToString(Scenes::LoadingScreen), [] {
        MoveOn("Loading", [] { return ToString(GameManager::Instance().NextSceneToLoad); });
    });
    // The race registers itself over this empty one.
    SceneManager::Register(ToString(Scenes::GamePlay), [] {});
    RegisterMenuScenes();
}

void RegisterGameTemplates() {
    ZelvikGames::Kilnworks::RegisterKitTemplates();
}

}  // namespace app
