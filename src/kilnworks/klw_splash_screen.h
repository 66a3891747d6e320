#pragma once
// The first scene's controller: shows the brand logo, makes the game manager (which builds the
// application shell) and loads the save once, applies the stored volumes and options, completes
// the players list, plays the splash sound and after a fixed wait of real time moves on through
// the fade system.
#include "engine/engine.h"
#include "engine/ui/raw_image.h"
#include "kilnworks/generic_enums.h"

namespace ZelvikGames::Kilnworks {

class KLW_SplashScreen : public engine::Component {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;

    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 3.0f;  // real-time seconds; the editor allows 1 to 10
    engine::Handle<engine::RawImage> BrandLogo;

    void Start() override;

  private:
    // Runs inside GameManager::InitializeGame.
    void Initialize();
    engine::Routine LoadNextScene();
};

}  // namespace ZelvikGames::Kilnworks
