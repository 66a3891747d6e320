#pragma once
// The gameplay ad break: after a growing interval of game time and a moment of player input, a
// three-second countdown, then an interstitial at GameplayInterval. The manager creates it from its
// template, hands itself over as the host and forwards its controls; the growth lives in the host
// so it outlasts scenes.
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "tidewell/base/tw_base_classes.h"
#include "tidewell/modules/ad_break/tw_ad_break_host.h"

class TW_AdBreak : public engine::Component {
  public:
    using AdMessage = ZelvikGames::Tidewell::AdMessage;
    using PlacementNames = ZelvikGames::Shared::PlacementNames;

    static constexpr ZelvikGames::Tidewell::AdType ADTYPE =
        ZelvikGames::Tidewell::AdType::Interstitial;
    static constexpr PlacementNames PLACEMENT = PlacementNames::GameplayInterval;
    static constexpr float countdownDuration = 3.0f;
    static constexpr int kSteps = 3;  // the ceiling of countdownDuration

    std::string adBreakTextFormat = "Ad break coming in {0}s";
    // Scene objects of the popup: either may go while a pass runs, the pass then goes on without.
    engine::Handle<engine::GameObject> adBreakPanel;
    engine::Handle<engine::Text> adBreakText;
    float intervalBeforeCountdown = 5.0f;
    float intervalIncrement = 5.0f;
    float intervalIncrementThreshold = 30.0f;
    float maxWaitForInput = 30.0f;

    void Awake() override;
    void OnDestroy() override;

    // The manager that created this component; held weakly, so a pass outliving its manager asks
    // nothing and shows nothing.
    void SetHost(TW_AdBreakHost* host);

    void StartRoutine();
    void StopRoutine();
    void PauseRoutine();
    void ResumeRoutine();

    bool IsRunning() const { return _routine.IsRunning(); }
    bool IsPaused() const { return _isPaused; }
    float AdjustedInterval() const { return _adjustedIntervalBeforeCountdown; }
    const std::string& CountdownText(int secondsLeft) const {
        return _cachedCountdownTexts[static_cast<size_t>(secondsLeft)];
    }

  private:
    engine::Routine Pass();
    engine::Routine Timer(float seconds);
    engine::Routine WaitForInputOrTimeout();
    engine::Routine WaitForAvailability();
    void CheckAvailability();
    void SetPanel(bool visible);
    TW_AdBreakHost* Host() const { return _hostComponent ? _host : nullptr; }

    void UpdateAdAvailability(PlacementNames placement, AdMessage message);
    void OnAdShown(PlacementNames placement, AdMessage message);
    void OnAdClosed(PlacementNames placement, AdMessage message);
    void OnAdFailed(PlacementNames placement, AdMessage message);

    engine::Handle<engine::Component> _hostComponent;
    TW_AdBreakHost* _host = nullptr;
    std::array<std::string, kSteps + 1> _cachedCountdownTexts;
    float _adjustedIntervalBeforeCountdown = 0.0f;
    engine::Coroutine _routine;
    bool _isPaused = false;
    bool _stopRequested = false;
    // A pass was started and has not ended: set beside `_routine`, which the engine empties
    // before OnDestroy.
    bool _passStarted = false;
    bool _isAdAvailable = false;
    // Set by a show this component saw begin; only such a show's end restores the default time
    // scale, so a refused show leaves whatever scale the caller set (a pause screen's, say).
    bool _showSeen = false;
};
