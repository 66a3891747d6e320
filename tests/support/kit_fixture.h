#pragma once
// A fresh run of the game kit on a 1920x1080 screen: the kit's templates and six scenes under
// the game's scene names (the splash holding the kit's sound object), as a game registers them.
#include <string>

#include "engine/ui/ui.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_settings.h"
#include "test_world.h"

class KitTest : public WorldTest {
  protected:
    KitTest() {
        using ZelvikInteractive::Kilnworks::Generic::Scenes;
        engine::Screen::SetResolution(1920, 1080);
        engine::SceneManager::Register(ToString(Scenes::SplashScreen),
                                       [] { ZelvikGames::Kilnworks::BuildSoundController(); });
        for (Scenes s : {Scenes::LoadingScreen, Scenes::MainMenu, Scenes::LevelSelection,
                         Scenes::PlayerSelection, Scenes::GamePlay})
            engine::SceneManager::Register(ToString(s), [] {});
        ZelvikGames::Kilnworks::RegisterKitTemplates();
    }

    static ZelvikGames::Kilnworks::Settings::KLWSettings& Settings() {
        return ZelvikGames::Kilnworks::Settings::KLWSettings::Instance();
    }

    // Live objects of that name in every loaded scene, inactive ones included.
    int CountObjects(const std::string& name) {
        int n = 0;
        world().ForEachObject(true, [&](engine::GameObject& go) {
            n += go.name() == name;
            return false;
        });
        return n;
    }

    // Loads a scene by name and lets the load happen.
    void EnterScene(const std::string& name) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(name));
        RunFrames(1);
    }
};
