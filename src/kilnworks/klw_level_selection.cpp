/*
 * The set-up waits for the game manager: Awake subscribes to OnGameInitialized and asks for
 * initialization, and InitializeController then fills LevelButtons and picks the starting level.
 * From there a click goes through SelectLevel, which stores the level in GameManager::CurrentLevel
 * and refreshes locks and highlight through SwitchLevelState. NextButton and BackButton leave
 * through the fade system and share StartLoadNextScene, so the first accepted press decides where
 * the screen goes.
 */
#include "kilnworks/klw_level_selection.h"

#include <algorithm>
#include <cstdlib>

#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

// Without a save the progress counts as 1, so level 1 stays open when levels are locked.
int ProgressLevel() {
    return SaveData::Instance ? SaveData::Instance->Level : 1;
}

// The first text widget among the button's children.
Text* LabelOf(Button& button) {
    return button.gameObject().GetComponentInChildren<Text>(true);
}

void LoadScene(const std::string& name) {
    if (FadeSystem* fade = SingletonPersistent<FadeSystem>::Instance()) fade->LoadScene(name);
}

}  // namespace

void KLW_LevelSelection::Awake() {
    GameManager& gm = GameManager::Instance();
    // The handler and its flag are set before InitializeGame. InitializeController clears the
    // flag, and setting it afterwards would undo that if the event is raised during the call.
    gm.OnGameInitialized.Add(this, &KLW_LevelSelection::InitializeController);
    subscribed_ = true;
    gm.InitializeGame();
    if (::Tidewell* tw = ::Tidewell::Instance())
        tw->ShowAd(AdType::Interstitial, PlacementNames::LevelSelection);
}

void KLW_LevelSelection::OnDestroy() {
    // The flag is still set here when InitializeController never ran; the handler must not outlive
    // the component it calls.
    if (subscribed_)
        GameManager::Instance().OnGameInitialized.Remove(this,
                                                         &KLW_LevelSelection::InitializeController);
    subscribed_ = false;
}

void KLW_LevelSelection::Start() {
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
}

void KLW_LevelSelection::InitializeController() {
    // Unsubscribes first, because a second run would add another set of click listeners to the
    // same buttons.
    GameManager::Instance().OnGameInitialized.Remove(this,
                                                     &KLW_LevelSelection::InitializeController);
    subscribed_ = false;
    if (HighlightState) HighlightState->SetActive(false);
    if (InfoPanel) InfoPanel->SetActive(EnableLevelInfo);
    InitializeLevels();
}

void KLW_LevelSelection::InitializeLevels() {
    LevelButtons.clear();
    if (LevelsPanel) {
        int i = 0;
        for (Button* b : LevelsPanel->GetComponentsInChildren<Button>()) {
            b->gameObject().SetName(std::to_string(++i));
            LevelButtons.emplace_back(b);
        }
    }
    // Compares the names as numbers: as text, "10" would come before "2".
    std::stable_sort(LevelButtons.begin(), LevelButtons.end(), [](const auto& a, const auto& b) {
        return std::atoi(a->gameObject().name().c_str()) <
               std::atoi(b->gameObject().name().c_str());
    });
    const bool sound = GameManager::IsSFXControllerAvailable();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Button* button = LevelButtons[i].Get();
        const int level = static_cast<int>(i) + 1;
        if (Text* label = LabelOf(*button)) {
            if (EnableDynamicLabels) label->text = std::to_string(level);
            label->SetEnabled(EnableDynamicLabels);
        }
        // The level is captured by value, so button 3 keeps selecting level 3 after the loop has
        // moved on.
        button->onClick.AddListener([this, level] { SelectLevel(level); }, this);
        if (sound)
            button->onClick.AddListener(
                [] {
                    if (KLW_SFXController* sfx = KLW_SFXController::Instance())
                        sfx->PlaySingleSFX(SoundType::ButtonPressed);
                },
                this);
        // Runs after the label set-up, because the locking inside it switches off the labels of
        // closed buttons and enabling them later would show them again. CurrentLevel gets its
        // lasting value from the final call below.
        SelectLevel(level);
    }
    // With locking on, 10 playable levels and progress 4 select level 4; with 3 buttons that is
    // cut to 3 below. The cut is skipped when there are no buttons, and the final max turns 0 or
    // less into 1.
    int first = KLWSettings::GetLockLevels()
                    ? std::min(KLWSettings::GetPlayableLevels(), ProgressLevel())
                    : 1;
    // A damaged save or settings may ask for a level the screen has no button for.
    const int buttons = static_cast<int>(LevelButtons.size());
    if (first > buttons && buttons > 0) {
        SharedUtils::ShowWarning_KLW("The first level " + std::to_string(first) +
                                     " is past the last level button " + std::to_string(buttons) +
                                     "; level " + std::to_string(buttons) + " is selected.");
        first = buttons;
    }
    SelectLevel(std::max(1, first));
}

void KLW_LevelSelection::SelectLevel(int Level) {
    GameManager::Instance().CurrentLevel = Level;
    if (EnableLevelInfo) {
        // Fewer texts than playable levels give a warning and leave InfoText as it was, even for a
        // level that has a text.
        if (static_cast<int>(LevelInfo.size()) < KLWSettings::GetPlayableLevels())
            SharedUtils::ShowWarning_KLW(
                "LevelInfo text string must be equal to the number of levels defined.");
        else if (Level >= 1 && Level <= static_cast<int>(LevelInfo.size()) && InfoText)
            InfoText->text = LevelInfo[Level - 1];
    }
    SwitchLevelState(Level);
}

// Indices count from 0 while Level counts from 1. With locking on and progress 3, indices 0 to 2
// can be open and index 3, level 4, is closed; with 5 playable levels index 5 is closed even
// without locking. The closed test comes first, so a closed level does not take the highlight.
void KLW_LevelSelection::SwitchLevelState(int Level) {
    const bool lockLevels = KLWSettings::GetLockLevels();
    const int progress = ProgressLevel();
    const int playable = KLWSettings::GetPlayableLevels();
    for (size_t n = 0; n < LevelButtons.size(); ++n) {
        Button* button = LevelButtons[n].Get();
        if (!button) continue;
        const int i = static_cast<int>(n);
        if ((lockLevels && i >= progress) || i >= playable) {
            button->interactable = false;
            if (Text* label = LabelOf(*button)) label->SetEnabled(false);
        } else if (i + 1 == Level) {
            SetSelectedLevel(Level - 1);
        } else {
            button->interactable = true;
        }
    }
}

void KLW_LevelSelection::SetSelectedLevel(int index) {
    if (!HighlightState || index < 0 || index >= static_cast<int>(LevelButtons.size()) ||
        !LevelButtons[index])
        return;
    HighlightState->SetActive(true);
    // The reparenting keeps the frame's place on screen; the offsets set after it are what fit the
    // frame to the new button.
    RectTransform& frame = RectTransform::Require(*HighlightState);
    frame.SetParentKeepingWorldRect(&LevelButtons[index]->transform());
    frame.SetOffsetMin({-HighlightOffset, -HighlightOffset});
    frame.SetOffsetMax({HighlightOffset, HighlightOffset});
}

void KLW_LevelSelection::ButtonPressed() {
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}

void KLW_LevelSelection::NextButton() {
    if (StartLoadNextScene) return;
    StartLoadNextScene = true;
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = CurrentScene;
    ButtonPressed();
    if (EnableLoadingScreen) {
        // KLW_LoadingScreen reads this scene after its delay, so it has to be stored before the
        // change to the loading scene starts.
        gm.NextSceneToLoad = NextScene;
        LoadScene(ToString(Scenes::LoadingScreen));
    } else {
        LoadScene(ToString(NextScene));
    }
}

void KLW_LevelSelection::BackButton() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    StartLoadNextScene = true;
    LoadScene(ToString(PreviousScene));
}

}  // namespace ZelvikGames::Kilnworks
