#pragma once
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "tidewell/core/tidewell_events.h"

// Puts an interstitial into the race at the remote gameplay interval: counts down on game time
// while the race runs, shows a popup with the whole seconds for the last 3, asks for the ad at
// GameplayInterval and starts the next interval when any interstitial closes or fails to show.
// Pauses, the end of the level and the testing switch hold the counter at the first interval.
class AdIntervalManager : public engine::Component {
  public:
    using PlacementNames = ZelvikGames::Shared::PlacementNames;
    using AdMessage = ZelvikGames::Tidewell::AdMessage;

    engine::Handle<engine::GameObject> adPopup;
    engine::Handle<engine::Text> adTimerText;
    bool isTesting = false;
    float tempTimeInterval = 0.0f;
    float defaultimeinterval = 0.0f;
    bool isAdShowing = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The remote record's interval, or the record's default when remote timing is off.
    static float IntervalValue();

  private:
    void checkAdCounter();
    void ShowAd();
    void OnAdClosed(PlacementNames IntervalAdHere, AdMessage msg);
    bool Held() const;
    bool RacerOut() const;
    void SetPopup(bool on);

    bool subscribed_ = false;
    int shownSeconds_ = -1;
};
