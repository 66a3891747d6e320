#include "race/player_reviver.h"

#include "kilnworks/game_manager.h"
#include "kilnworks/klw_settings.h"
#include "race/input_manager.h"
#include "race/race_player.h"
#include "race/the_game_manager.h"
#include "tidewell/core/tidewell.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::Settings::KLWSettings;

void PlayerReviver::Start() {
    player = GetComponent<RacePlayer>();
    if (!player) Log::Warning("PlayerReviver on '" + gameObject().name() + "' has no Player");
    ShowPanel(false);
    if (Button* b = reviveButton.Get())
        b->onClick.AddListener(this, &PlayerReviver::RewardedRevive);
    if (Button* b = declineButton.Get())
        b->onClick.AddListener(this, &PlayerReviver::DeclineRevive);
}

void PlayerReviver::Update() {
    // A loss while the offer stands (a countdown run out under a closed video's slow time, say)
    // takes the offer away, so the end panel runs in normal time.
    GameObject* panel = revivePanel.Get();
    if (!panel || !panel->activeSelf() || !RaceOver()) return;
    ShowPanel(false);
    DropSubscription();
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
}

void PlayerReviver::OnDestroy() {
    DropSubscription();
    if (World::HasCurrent()) Time::ReleaseHold(TimeHold::ReviveOffer);
}

bool PlayerReviver::RaceOver() const {
    if (GameManager::Instance().LevelEnded()) return true;
    const RacePlayer* p = player.Get();
    return p && p->HasFinished();
}

void PlayerReviver::ShowPanel(bool on) {
    if (GameObject* panel = revivePanel.Get()) panel->SetActive(on);
    // The offer holds the race still while it stands, whatever else writes the time scale.
    if (on)
        Time::SetHold(TimeHold::ReviveOffer, 0.0f);
    else
        Time::ReleaseHold(TimeHold::ReviveOffer);
}

void PlayerReviver::DropSubscription() {
    if (!subscribed_) return;
    TidewellEvents::OnRewardedVideoAdCompleted.Remove(this, &PlayerReviver::RevivePlayer);
    subscribed_ = false;
}

void PlayerReviver::OnPlayerCrash() {
    if (RaceOver()) return;
    if (hasRevived) {
        GameManager::Instance().GameLoose(0);
        return;
    }
    hasRevived = true;
    if (RacePlayer* p = player.Get())
        if (auto* input = p->GetComponent<InputManager>()) input->SetEnabled(false);
    // The figure tumbles for a moment before the offer stops the game.
    Invoke(
        "OfferRevive", [this] { OfferRevive(); }, kOfferDelay);
}

void PlayerReviver::OfferRevive() {
    if (RaceOver()) return;
    Time::SetTimeScale(0.0f);
    ShowPanel(true);
}

void PlayerReviver::RewardedRevive() {
    Tidewell* tw = Tidewell::Instance();
    if (!tw) return;
    tw->ShowAd(Tidewell::AdType::RewardedVideo, PlacementNames::LevelComplete);
    // A further tap asks for another video but keeps the one subscription.
    if (subscribed_) return;
    TidewellEvents::OnRewardedVideoAdCompleted.Add(this, &PlayerReviver::RevivePlayer);
    subscribed_ = true;
}

void PlayerReviver::RevivePlayer(PlacementNames ReviveReward, AdMessage msg) {
    (void)ReviveReward;
    (void)msg;
    DropSubscription();
    ShowPanel(false);
    // A reward that comes after the race was decided must not write "resumed" over it.
    if (RaceOver()) return;
    Time::SetTimeScale(1.0f);
    TheGameManager* gm = TheGameManager::Instance();
    if (!gm)
        Log::Warning("PlayerReviver: no race manager; the racer stays where it fell");
    else if (!player)
        Log::Warning("PlayerReviver: no Player; nothing to revive");
    else
        gm->RevivePlayer();
    GameManager::Instance().CurrentGameState = GameManager::GameState::GameResumed;
    Log::Info("✅ Revived and GameState reset to Resumed.");
}

void PlayerReviver::DeclineRevive() {
    ShowPanel(false);
    DropSubscription();
    // Normal time first: the end routine that the loss starts waits in game time.
    Time::SetTimeScale(KLWSettings::GetDefaultTimeScale());
    GameManager::Instance().GameLoose(0);
}
