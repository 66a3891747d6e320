/*
 * Prepares the menu along two paths and then reacts to its buttons. Awake subscribes to the game
 * manager and asks it to initialize, which leads to InitializeController choosing the visible
 * buttons; Start moves the panels out and schedules their slide-in. A mode start writes
 * SessionStartScene and CurrentGameMode into the game manager, and LoadNextScene picks the target
 * scene from the mode. Both mode starts share StartLoadNextScene, so the first one wins. The
 * remaining buttons hand over to settings, store, dialogs or a browser.
 */
#include "kilnworks/klw_main_menu.h"

#include <optional>
#include <string>

#include "engine/native/alert_dialog.h"
#include "engine/native/share_sheet.h"
#include "engine/native/url_opener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_loading_screen.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/notification_toast.h"
#include "kilnworks/save_data.h"
#include "shared/shared_utils.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;
using Settings::KLWSettings;
using Settings::Stage;
using ZelvikGames::Shared::PlacementNames;
using ZelvikGames::Shared::Platforms;
using ZelvikGames::Shared::SharedUtils;
using ZelvikGames::Tidewell::AdType;
using ZelvikInteractive::Kilnworks::Generic::GameMode;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

// Serves as both the wait before the slide-in and its duration, so the panels are in place about 2
// s after Start.
constexpr float kSlideSeconds = 1.0f;
// What the project record holds for a link the backend has not delivered yet.
constexpr const char* kNotFetched = "Not Fetched";

void Show(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void ShowAd(AdType type, PlacementNames placement) {
    if (::Tidewell* tw = ::Tidewell::Instance()) tw->ShowAd(type, placement);
}

bool UsableURL(const std::optional<std::string>& url) {
    // The validity test has to stand first, because the comparison dereferences the optional.
    return SharedUtils::IsStringValid(url) && *url != kNotFetched;
}

void LogError(const std::string& message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::KLW, SharedUtils::MessageTypes::Error);
}

// A link that no browser could open is told to the player, not only to the log.
void LinkFailed() {
    NotificationSystem::ShowToast(KLW_MainMenu::kLinkFailed, NotificationType::Warning);
}

// A link the filter refuses is a setting's fault and only logged, as a missing one is.
void OpenLink(const std::string& url) {
    // A false from Open can mean a refused link or a failed one; asking IsAllowed tells them
    // apart, so a refused link brings no toast from here.
    if (!UrlOpener::Open(url, LinkFailed) && UrlOpener::IsAllowed(url)) LinkFailed();
}

// Opens a link outside the application, or logs why there is none to open.
void OpenOutside(const std::optional<std::string>& url, const char* what) {
    if (!UsableURL(url)) {
        LogError(std::string(what) + " URL is not set in KLWSettings for this platform.");
        return;
    }
    OpenLink(*url);
}

FadeSystem* Fader() {
    return SingletonPersistent<FadeSystem>::Instance();
}

void LoadScene(const std::string& name) {
    if (FadeSystem* fade = Fader()) fade->LoadScene(name);
}

}  // namespace

void KLW_MainMenu::Awake() {
    GameManager& gm = GameManager::Instance();
    // Subscribed and flagged before InitializeGame, so an event raised during that call finds the
    // handler, and the flag it clears is not set again afterwards.
    gm.OnGameInitialized.Add(this, &KLW_MainMenu::InitializeController);
    subscribed_ = true;
    gm.InitializeGame();
    InitializeAds();
}

void KLW_MainMenu::OnDestroy() {
    // Only a set-up that never ran leaves its handler behind.
    if (subscribed_)
        GameManager::Instance().OnGameInitialized.Remove(this, &KLW_MainMenu::InitializeController);
    subscribed_ = false;
}

void KLW_MainMenu::InitializeAds() {
    ShowAd(AdType::Interstitial, PlacementNames::MainMenu);
    ShowAd(AdType::Banner, PlacementNames::Banner);
}

void KLW_MainMenu::InitializeController() {
    // The set-up runs once per menu: the handler is removed before the other work, and OnDestroy
    // then has nothing left to remove.
    GameManager::Instance().OnGameInitialized.Remove(this, &KLW_MainMenu::InitializeController);
    subscribed_ = false;
    Show(MainMenuUI.ExitScreen, false);
    Show(MainMenuUI.GameStore, false);
    Show(MainMenuUI.SurvivalButton, EnableSurvivalMode);
    if (KLWSettings::GetPlatform() == Platforms::UDP) {
        Show(MainMenuUI.GameStore, false);
        Show(MainMenuUI.RateUs, false);
        Show(MainMenuUI.MoreGames, false);
    }
    if (KLWSettings::GetProjectStage() == Stage::PRODUCTION) Show(MainMenuUI.Reset, false);
}

void KLW_MainMenu::Start() {
    MovePanelsOut();
    Invoke(
        "SlidePanelsIn", [this] { SlidePanelsIn(); }, kSlideSeconds);
    if (GameManager::IsSFXControllerAvailable()) {
        KLW_SFXController* sfx = KLW_SFXController::Instance();
        sfx->ResumMusicLoop();
        sfx->PlayMusicLoop(SoundType::MenusMusic);
    }
}

// Mirrored out of view: the slide-in mirrors each panel back to where the scene placed it.
void KLW_MainMenu::MovePanelsOut() {
    if (RectTransform* p = MainMenuUI.BottomPanel.Get())
        p->anchoredPosition = {p->anchoredPosition.x, -p->anchoredPosition.y};
    for (const Handle<RectTransform>* h : {&MainMenuUI.UpperLeftPanel, &MainMenuUI.UpperRightPanel})
        if (RectTransform* p = h->Get())
            p->anchoredPosition = {-p->anchoredPosition.x, p->anchoredPosition.y};
}

// Reads the mirrored positions at the moment it runs: a bottom panel placed at y 120 was moved to
// -120 and now gets 120 as its target. MovePanelsOut must have run once before, and nothing may
// move the panels in between, or they would come to rest elsewhere.
void KLW_MainMenu::SlidePanelsIn() {
    if (CanvasGroup* title = MainMenuUI.Title.Get()) Tweens::Fade(*title, 1.0f, kSlideSeconds);
    if (RectTransform* p = MainMenuUI.BottomPanel.Get())
        Tweens::AnchorPosY(*p, -p->anchoredPosition.y, kSlideSeconds);
    if (RectTransform* p = MainMenuUI.UpperLeftPanel.Get())
        Tweens::AnchorPosX(*p, -p->anchoredPosition.x, kSlideSeconds);
    if (RectTransform* p = MainMenuUI.UpperRightPanel.Get())
        Tweens::AnchorPos(*p, {-p->anchoredPosition.x, p->anchoredPosition.y}, kSlideSeconds);
}

void KLW_MainMenu::ButtonPressed() {
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}

// --- modes ------------------------------------------------------------------------------------

void KLW_MainMenu::OpenModePanel() {
    ShowAd(AdType::Interstitial, PlacementNames::ModeSelection);
    if (ZelvikGames::Kilnworks::KLW_FakeLoadingScreen* fake = KLW_FakeLoadingScreen.Get()) {
        fake->gameObject().SetActive(true);
        // The fake screen keeps ModeSelection as its target and shows it when its time is up;
        // without a fake screen the panel opens at once.
        fake->StartFakeLoading(ModeSelection.Get());
    } else {
        Show(ModeSelection, true);
    }
}

void KLW_MainMenu::RaceMode() {
    ShowAd(AdType::Interstitial, PlacementNames::PlayerSelection);
    // Written before PlayLevelsMode, which can already start leaving the menu.
    GameManager::Instance().RaceModeOn = true;
    PlayLevelsMode();
}

void KLW_MainMenu::FreeMode() {
    ShowAd(AdType::Interstitial, PlacementNames::PlayerSelection);
    GameManager::Instance().RaceModeOn = false;
    PlayLevelsMode();
}

void KLW_MainMenu::PlayLevelsMode() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    // Closes both mode starts on this screen, so a second press cannot start another scene change
    // or switch the mode under the first.
    StartLoadNextScene = true;
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = CurrentScene;
    // LoadNextScene chooses the scene by this value, so it has to be set first.
    gm.CurrentGameMode = GameMode::LevelMode;
    LoadNextScene();
}

// Leaves RaceModeOn as it is, and leads to SurvivalModeScene instead of NextScene.
void KLW_MainMenu::PlaySurvivalMode() {
    if (StartLoadNextScene) return;
    ButtonPressed();
    StartLoadNextScene = true;
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = CurrentScene;
    gm.CurrentGameMode = GameMode::SurvivalMode;
    LoadNextScene();
}

void KLW_MainMenu::LoadNextScene() {
    GameManager& gm = GameManager::Instance();
    const Scenes target =
        gm.CurrentGameMode == GameMode::SurvivalMode ? SurvivalModeScene : NextScene;
    if (EnableLoadingScreen) {
        // KLW_LoadingScreen picks the target up from here. With the default survival scene,
        // NextSceneToLoad becomes GamePlay while the fade goes to the loading scene, which also
        // cross-fades to the game-play music when sound is available.
        gm.NextSceneToLoad = target;
        LoadScene(ToString(Scenes::LoadingScreen));
    } else {
        LoadScene(ToString(target));
    }
}

// Changes the flag alone and stays on the menu. A later PlayLevelsMode call keeps this value,
// while RaceMode and FreeMode overwrite it.
void KLW_MainMenu::RaceModeOnSwitch() {
    GameManager::Instance().RaceModeOn = true;
}

void KLW_MainMenu::RaceModeOffSwitch() {
    GameManager::Instance().RaceModeOn = false;
}

// --- the other buttons ------------------------------------------------------------------------

void KLW_MainMenu::ShareGame() {
    ShareSheet sheet;
    sheet.AddText(Application::productName() + "\n " + kShareText);
    // The link for rating doubles as the shared link; without a usable one the sheet still opens
    // with the text alone.
    const std::optional<std::string> link = KLWSettings::GetRateUsURL();
    if (UsableURL(link))
        sheet.AddURL(*link);
    else
        LogError("Share URL is not set in KLWSettings for this platform.");
    // The callback captures nothing from the menu, so it does not depend on the menu still
    // existing. Results other than Done end without a thank-you.
    sheet.SetCompletionCallback([](ShareResult result) {
        if (result != ShareResult::Done) return;
        AlertDialog dialog(AlertDialog::Style::Default);
        dialog.SetTitle("Share Successfull");
        dialog.SetMessage("Thank you for sharing our game.");
        dialog.AddCancelButton("Ok");
        dialog.Show();
    });
    sheet.Show();
}

void KLW_MainMenu::OpenSettingsScreen() {
    KLW_GameSettings* settings = KLW_GameSettings::Instance();
    if (!settings || !settings->isActiveAndEnabled()) {
        SharedUtils::ShowMessage_KLW(
            "KLW_GameSettings is not present in the scene or it is disabled: OpenSettingsScreen()");
        return;
    }
    ButtonPressed();
    settings->OpenSettings(false);
}

void KLW_MainMenu::OpenExitScreen() {
    ButtonPressed();
    Show(MainMenuUI.ExitScreen, true);
}

void KLW_MainMenu::CloseExitScreen() {
    ButtonPressed();
    Show(MainMenuUI.ExitScreen, false);
}

void KLW_MainMenu::ExitGame() {
    Application::Quit();
}

void KLW_MainMenu::OpenGameStore() {
    ButtonPressed();
    if (KLW_StoreManager* store = KLW_StoreManager::Instance())
        store->OpenStore(false);
    else
        SharedUtils::ShowMessage_KLW(
            "KLW_StoreManager is not present in the scene or it is disabled: OpenGameStore()");
}

void KLW_MainMenu::PrivacyDialogue() {
    ::Tidewell* tw = ::Tidewell::Instance();
    // Consent takes precedence over the privacy page, which is opened when there is no Tidewell
    // instance or it requires no consent.
    if (tw && tw->IsConsentRequired()) {
        tw->ShowConsentDialogue();
        return;
    }
    const std::optional<std::string> url = KLWSettings::GetPrivacyURL();
    if (SharedUtils::IsStringValid(url))
        OpenLink(*url);
    else
        LogError("Privacy URL is not set in KLWSettings for this platform.");
}

void KLW_MainMenu::OpenMoreGames() {
    ButtonPressed();
    OpenOutside(KLWSettings::GetMoreGamesURL(), "More games");
}

void KLW_MainMenu::RateGame() {
    switch (KLWSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
        case Platforms::Amazon:
            OpenOutside(KLWSettings::GetRateUsURL(), "Rate us");
            break;
        // Nothing is opened here; InitializeController hides the rating button on this platform as
        // well.
        case Platforms::UDP:
            break;
    }
}

void KLW_MainMenu::ConfirmReset() {
    ButtonPressed();
    AlertDialog dialog(AlertDialog::Style::Default);
    dialog.SetTitle(kResetQuestion);
    dialog.SetMessage("Levels, coins and pilots go back to those of a new game.");
    // The dialog may outlast the menu, so the button holds a handle and does nothing once the menu
    // is gone; a captured plain pointer would dangle.
    dialog.AddButton("Reset", [menu = Handle<KLW_MainMenu>(this)] {
        if (!menu) return;
        menu->ResetGame();
        NotificationSystem::ShowToast(kResetDone);
    });
    dialog.AddCancelButton("Cancel");
    dialog.Show();
}

void KLW_MainMenu::ResetGame() {
    // Takes effect without asking; the question is ConfirmReset's part. The stored progress is
    // deleted before the new object is loaded, since loading earlier could bring the old progress
    // back. SaveData::Instance is null until the new object is made, so anything running in
    // between has to cope with that.
    SaveData::Instance.reset();
    KLW_SaveSystem::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    KLW_SaveSystem::LoadProgress();
}

}  // namespace ZelvikGames::Kilnworks
