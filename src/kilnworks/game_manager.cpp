/*
 * Creates the run-wide manager on first request and relays level events to the bound gameplay
 * controller. Instance ties the manager to the current world and then builds the shell.
 * InitializeGC has to bind a controller before the relayed calls have an effect; until then they
 * are skipped with a warning.
 */
#include "kilnworks/game_manager.h"

#include <string>

#include "kilnworks/fade_system.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/klw_settings.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Kilnworks {

// Ties the run-wide records to the world of the run: when that world ends, the game manager, the
// progress record and the loaded kit settings go with it, so the next world starts a fresh run.
class GameManagerRun final : public engine::WorldSystem {
  public:
    ~GameManagerRun() override {
        GameManager::instance.reset();
        SaveData::Instance.reset();
        KLW_SaveSystem::ResetRunState();
        Settings::KLWSettings::ResetInstance();
    }
};

GameManager& GameManager::Instance() {
    if (!instance) {
        // Asking for the system gives the world a GameManagerRun, whose destructor clears the
        // static records. Without it the manager would outlive its world.
        engine::World::Current().System<GameManagerRun>();
        // Stored before the shell is built, so a call from inside the build finds it instead of
        // making a second one.
        instance.reset(new GameManager());
        instance->BuildApplicationShell();
    }
    return *instance;
}

void GameManager::BuildApplicationShell() {
    Settings::KLWSettings::OverrideSharedData();

    engine::GameObject* fadeObject = engine::GameObject::Create("FadeSystem");
    FadeSystem* fade = fadeObject->AddComponent<FadeSystem>();
    fade->Initialize(&fadeObject->transform());

    // A mediation manager that is already present is kept, and one is created only when none is
    // found. The second lookup then serves both cases. The hold reads the static instance at each
    // call instead of capturing this, so it answers false once the manager is gone.
    if (!engine::FindObjectOfType<::Tidewell>())
        engine::GameObject::Create("Tidewell")->AddComponent<::Tidewell>();
    // No gameplay interstitial over an end panel.
    if (::Tidewell* tw = engine::FindObjectOfType<::Tidewell>())
        tw->SetGameplayIntervalHold([] { return instance && instance->LevelEnded(); });
}

// Either source is enough: the state shows a loss even when no controller is bound.
bool GameManager::LevelEnded() const {
    if (CurrentGameState == GameState::GameLoose || CurrentGameState == GameState::GameWin)
        return true;
    const KLW_GameController* gc = GC.Get();
    return gc && gc->LevelEnded();
}

void GameManager::InitializeGame() {
    // The record's existence marks the first call of the run, so later calls raise the event
    // without reading the save file over the current progress.
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_unique<SaveData>();
        KLW_SaveSystem::LoadProgress();
    }
    if (!OnGameInitialized.Empty()) OnGameInitialized.Invoke();
}

void GameManager::InitializeGC() {
    // Dropped before the search, so a failed lookup leaves no controller bound instead of the
    // previous scene's.
    GC.Reset();
    engine::GameObject* go = engine::GameObject::FindWithTag(kGameControllerTag);
    if (!go) {
        engine::Log::Warning("GameManager: no object is tagged \"GameController\"");
        return;
    }
    GC = go->GetComponent<KLW_GameController>();
    if (!GC)
        engine::Log::Warning(
            "GameManager: the object tagged \"GameController\" has no KLW_GameController");
}

KLW_GameController* GameManager::Controller(const char* call) const {
    KLW_GameController* gc = GC.Get();
    if (!gc)
        engine::Log::Warning(std::string("GameManager: no gameplay controller is bound; ") + call +
                             " skipped");
    return gc;
}

void GameManager::ObjectiveComplete() {
    // The count never falls below 0 here. From 2, one call leaves 1 and still has the controller
    // check the level; the next leaves 0 and checks again. A count already negative reports
    // nothing.
    if (Objectives >= 1) --Objectives;
    if (Objectives < 0) return;
    if (KLW_GameController* gc = Controller("CheckLevelStatus")) gc->CheckLevelStatus(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (CurrentGameState == GameState::GameLoose) {
        engine::Log::Warning("Game loose is being called multiple times !");
        return;
    }
    // Set before the controller is called, so it sees the lost state, and a GameLoose call from
    // inside it stops at the guard above.
    CurrentGameState = GameState::GameLoose;
    if (KLW_GameController* gc = Controller("CheckLevelStatus")) gc->CheckLevelStatus(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (KLW_GameController* gc = Controller("SwitchPlayer")) gc->SwitchPlayer(index, active);
}

bool GameManager::IsSFXControllerAvailable() {
    return KLW_SFXController::Instance() != nullptr;
}

}  // namespace ZelvikGames::Kilnworks
