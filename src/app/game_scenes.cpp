#include "app/game_scenes.h"

#include "app/menu_scenes.h"
#include "app/scene_parts.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/kit_templates.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_initializer.h"
#include "kilnworks/klw_loading_screen.h"
#include "kilnworks/klw_notification_manager.h"
#include "kilnworks/klw_splash_screen.h"

namespace app {

using namespace engine;
using namespace ZelvikGames::Kilnworks;
using ZelvikInteractive::Kilnworks::Generic::Scenes;

namespace {

using namespace parts;

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// A full-screen canvas on a dark background that takes no touches.
Transform* BackdropCanvas(const std::string& name) {
    GameObject* canvas = Make(name);
    canvas->AddComponent<Canvas>();
    RectTransform::Require(*canvas).Stretch();
    GameObject* background = Make("Background", &canvas->transform());
    RectTransform::Require(*background).Stretch();
    background->AddComponent<Image>([](Image& i) {
        i.color = {0.06f, 0.08f, 0.12f, 1.0f};
        i.raycastTarget = false;
    });
    return &canvas->transform();
}

// A full-screen canvas with the brand logo in the middle.
RawImage* BuildSplashView() {
    GameObject* logo = Make("BrandLogo", BackdropCanvas("SplashCanvas"));
    RectTransform::Require(*logo).sizeDelta = {320.0f, 320.0f};
    return logo->AddComponent<RawImage>([](RawImage& r) { r.raycastTarget = false; });
}

void BuildInitializer() {
    GameObject::Create("KLW_Initializer")->AddComponent<KLW_Initializer>();
}

void BuildSplashController(RawImage* logo) {
    GameObject::Create("SplashScreen")->AddComponent<KLW_SplashScreen>([&](KLW_SplashScreen& s) {
        s.NextScene = Scenes::MainMenu;
        s.WaitTime = 3.0f;
        s.BrandLogo = logo;
    });
}

// The first scene: the splash with its logo, and the run-wide objects made here once.
void BuildSplashScreen() {
    RawImage* logo = BuildSplashView();
    BuildSoundController();
    BuildNotificationManager();
    Resources::Instantiate(KLW_GameSettings::kTemplate);
    BuildInitializer();
    BuildSplashController(logo);
}

// The loading scene: a bar that fills from the left, a hidden icon, and the controller that
// loads the screen's target behind them.
void BuildLoadingScreen() {
    Transform* canvas = BackdropCanvas("LoadingCanvas");
    Label("LoadingText", canvas, kCentre, {0.0f, 80.0f}, {800.0f, 80.0f}, "Loading...", 48);
    GameObject* bar = Panel("LoadingBar", canvas, kCentre, {0.0f, -40.0f}, {900.0f, 40.0f},
                            {0.25f, 0.29f, 0.38f, 1.0f});
    bar->GetComponent<Image>()->raycastTarget = false;
    GameObject* fill = Make("LoadingBarFill", &bar->transform());
    RectTransform::Require(*fill).Stretch();
    Image* fillImage = fill->AddComponent<Image>([](Image& i) {
        i.type = Image::Type::Filled;
        i.color = {0.20f, 0.66f, 0.95f, 1.0f};
        i.raycastTarget = false;
    });
    GameObject* icon = Panel("LoadingIcon", canvas, kCentre, {0.0f, -60.0f}, {96.0f, 96.0f},
                             {0.20f, 0.66f, 0.95f, 1.0f});
    icon->GetComponent<Image>()->raycastTarget = false;

    GameObject::Create("LoadingScreen")->AddComponent<KLW_LoadingScreen>([&](KLW_LoadingScreen& l) {
        l.DelayTime = 3.0f;
        l.LoadingType = KLW_LoadingScreen::LoadingTypes::Bar;
        l.LoadingBar = bar;
        l.LoadingBarFill = fillImage;
        l.LoadingIcon = icon;
    });
}

}  // namespace

void RegisterGameScenes() {
    SceneManager::Register(ToString(Scenes::SplashScreen), BuildSplashScreen);
    SceneManager::Register(ToString(Scenes::LoadingScreen), BuildLoadingScreen);
    // The race registers itself over this empty one.
    SceneManager::Register(ToString(Scenes::GamePlay), [] {});
    RegisterMenuScenes();
}

void RegisterGameTemplates() {
    RegisterKitTemplates();
}

}  // namespace app
