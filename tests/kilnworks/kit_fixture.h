#pragma once
// A fresh run of the game kit: the game's scenes and fader template registered, a 1920x1080
// screen, the packaged kit settings loaded anew, and the shared statics put back afterwards.
#include <string>

#include "../shared/shared_statics_guard.h"
#include "app/game_scenes.h"
#include "engine/ui/ui.h"
#include "kilnworks/klw_settings.h"
#include "test_world.h"

class KitTest : public WorldTest {
  protected:
    KitTest() {
        ZelvikGames::Kilnworks::Settings::KLWSettings::ResetInstance();
        engine::Screen::SetResolution(1920, 1080);
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
    }
    ~KitTest() override { ZelvikGames::Kilnworks::Settings::KLWSettings::ResetInstance(); }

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

    SharedStaticsGuard guard;
};
