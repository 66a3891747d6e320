#pragma once
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "tidewell/core/tidewell_events.h"

class RacePlayer;

// Gives the player one second chance per race: a moment after the first crash the game freezes
// behind the revive panel, whose button plays a rewarded video; its reward puts the racer back just
// before the current checkpoint. The decline control, a second crash or a loss end the race
// instead. Its handlers are bound to it, so none outlives the race scene.
class PlayerReviver : public engine::Component {
  public:
    using PlacementNames = ZelvikGames::Shared::PlacementNames;
    using AdMessage = ZelvikGames::Tidewell::AdMessage;

    // Game seconds between the first crash and the offer, so that the fall is seen.
    static constexpr float kOfferDelay = 1.2f;

    engine::Handle<engine::GameObject> revivePanel;
    engine::Handle<engine::Button> reviveButton;   // optional
    engine::Handle<engine::Button> declineButton;  // optional
    engine::Handle<RacePlayer> player;
    bool hasRevived = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A crash that came from a collision.
    void OnPlayerCrash();
    void RewardedRevive();
    void RevivePlayer(PlacementNames ReviveReward, AdMessage msg);
    // The decline control: the race is lost.
    void DeclineRevive();

    bool IsWaitingForReward() const { return subscribed_; }

  private:
    void OfferRevive();
    void ShowPanel(bool on);
    void DropSubscription();
    // Lost, won or finished: nothing more to revive.
    bool RaceOver() const;

    bool subscribed_ = false;
};
