#include "app/game_scenes.h"

#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_notification_manager.h"

namespace app {

using namespace engine;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

void RegisterGameScenes() {
    SceneManager::Register(ToString(Scenes::SplashScreen), [] {
        ZelvikGames::Kilnworks::BuildSoundController();
        ZelvikGames::Kilnworks::BuildNotificationManager();
        Resources::Instantiate(ZelvikGames::Kilnworks::KLW_GameSettings::kTemplate);
    });
    for (Scenes s : {Scenes::LoadingScreen, Scenes::MainMenu, Scenes::LevelSelection,
                     Scenes::PlayerSelection, Scenes::GamePlay})
        SceneManager::Register(ToString(s), [] {});
}

void RegisterGameTemplates() {
    ZelvikGames::Kilnworks::RegisterKitTemplates();
}

}  // namespace app
