#pragma once
// The level selection's controller. It numbers the level buttons under a panel, locks the levels
// past the player's progress or past what the build offers, keeps one level selected under a
// highlight frame with an optional description, writes the choice into the game manager and moves
// on (directly or through the loading scene) or back to the main menu.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "kilnworks/generic_enums.h"

namespace ZelvikGames::Kilnworks {

class KLW_LevelSelection : public engine::Component {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;

    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::PlayerSelection;
    bool EnableLoadingScreen = true;
    float HighlightOffset = 0.0f;  // how far the frame reaches past each edge of the button
    bool EnableDynamicLabels = true;
    bool EnableLevelInfo = false;
    std::vector<std::string> LevelInfo;  // level n at n - 1
    engine::Handle<engine::GameObject> LevelsPanel;
    engine::Handle<engine::GameObject> HighlightState;
    engine::Handle<engine::GameObject> InfoPanel;
    engine::Handle<engine::Text> InfoText;
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::LevelSelection;
    std::vector<engine::Handle<engine::Button>> LevelButtons;  // button i is level i + 1

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeController();
    void NextButton();
    void BackButton();

  private:
    void InitializeLevels();
    void SelectLevel(int Level);
    void SwitchLevelState(int Level);
    void SetSelectedLevel(int index);
    void ButtonPressed();

    bool subscribed_ = false;
};

}  // namespace ZelvikGames::Kilnworks
