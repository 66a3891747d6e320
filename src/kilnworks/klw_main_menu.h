#pragma once
// The main menu's controller. It joins the run's set-up, asks for the menu's ads, slides the
// three button panels in, and serves the menu's buttons: the mode panel behind a fake load, the
// level and survival modes, settings, exit, store, privacy, more games, rating, sharing and
// resetting the progress. A mode writes the player's choices into the game manager and changes
// the scene through the fade system, directly or through the loading scene.
#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "kilnworks/klw_designer_records.h"

namespace ZelvikGames::Kilnworks {

class KLW_FakeLoadingScreen;

class KLW_MainMenu : public engine::Component {
  public:
    using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
    using MainMenu_UI = ZelvikInteractive::Kilnworks::Controllers::MainMenu_UI;

    static constexpr const char* kShareText = "Get this game now , It is awesome !";
    static constexpr const char* kResetQuestion = "Reset all progress?";
    static constexpr const char* kResetDone = "All progress was reset.";
    static constexpr const char* kLinkFailed = "The link could not be opened.";

    Scenes NextScene = Scenes::MainMenu;  // the level mode's scene
    bool EnableLoadingScreen = false;
    bool EnableSurvivalMode = false;
    Scenes SurvivalModeScene = Scenes::GamePlay;
    MainMenu_UI MainMenuUI;
    // Set by the first mode start; every later start on this screen is refused.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::MainMenu;
    engine::Handle<ZelvikGames::Kilnworks::KLW_FakeLoadingScreen> KLW_FakeLoadingScreen;
    engine::Handle<engine::GameObject> ModeSelection;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenModePanel();
    void RaceMode();
    void FreeMode();
    void PlayLevelsMode();
    void PlaySurvivalMode();
    void ShareGame();
    void OpenSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    void OpenGameStore();
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void ResetGame();
    // The reset button: asks first ("Reset all progress?", Reset / Cancel); a confirmed reset
    // runs ResetGame and says so in a toast.
    void ConfirmReset();
    void RaceModeOnSwitch();
    void RaceModeOffSwitch();

  private:
    void InitializeAds();
    void InitializeController();
    void MovePanelsOut();
    void SlidePanelsIn();
    void ButtonPressed();
    void LoadNextScene();

    bool subscribed_ = false;
};

}  // namespace ZelvikGames::Kilnworks
