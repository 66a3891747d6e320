/*
 * Start subscribes Initialize to the game manager's start-up event and then triggers it, so the
 * work that needs the save runs in the middle of Start, before the splash sound. Initialize starts
 * the timed scene change first, so a missing save does not hold it up, and then fills and stores
 * the players list.
 */
#include "kilnworks/klw_splash_screen.h"

#include <string>

#include "kilnworks/fade_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"

namespace ZelvikGames::Kilnworks {

using Settings::KLWSettings;

void KLW_SplashScreen::Start() {
    if (engine::RawImage* logo = BrandLogo.Get()) logo->texture = KLWSettings::GetBrandLogo();
    engine::Application::SetTargetFrameRate(60);
    GameManager& game = GameManager::Instance();
    // The handler must be in place before InitializeGame, because the event fires inside that
    // call.
    game.OnGameInitialized.Add(this, &KLW_SplashScreen::Initialize);
    game.InitializeGame();
    if (GameManager::IsSFXControllerAvailable())
        KLW_SFXController::Instance()->PlaySingleSFX(KLW_SFXController::SoundType::GameSplash);
}

void KLW_SplashScreen::Initialize() {
    if (KLW_SFXController* sfx = KLW_SFXController::Instance()) sfx->LoadDefaultVolumes();
    if (KLW_GameSettings* settings = KLW_GameSettings::Instance()) settings->Initialize();
    StartCoroutine(LoadNextScene());
    // Left subscribed, a later event would start a second scene load.
    GameManager::Instance().OnGameInitialized.Remove(this, &KLW_SplashScreen::Initialize);

    SaveData* data = SaveData::Instance.get();
    if (!data) return;
    const int32_t total = KLWSettings::GetTotalPlayers();
    auto& players = data->PlayersData;
    // With 3 players wanted and 1 stored, two locked ones are added and the stored one is
    // untouched. Testing total > 0 first keeps a negative count from turning into a huge size_t.
    if (total > 0 && players.size() < static_cast<size_t>(total)) {
        // Only the very first player starts unlocked, and only in a list made from nothing.
        const bool fresh = players.empty();
        while (players.size() < static_cast<size_t>(total)) players.emplace_back(false);
        if (fresh) players.front().isUnlocked = true;
    }
    KLW_SaveSystem::SaveProgress();
}

engine::Routine KLW_SplashScreen::LoadNextScene() {
    co_await engine::WaitRealSeconds(WaitTime);
    GameManager::Instance().SessionStartScene = Scenes::SplashScreen;
    const std::string next = ToString(NextScene);
    if (FadeSystem* fade = FadeSystem::Instance())
        fade->LoadScene(next);
    else
        engine::SceneManager::LoadScene(next);
}

}  // namespace ZelvikGames::Kilnworks
