/*
 * Runs the timed ad break as one coroutine pass: an initial interval, a wait for player input, a
 * wait for an ad, a countdown and the request to show. The ad events close the loop, since a close
 * or a failure starts the next pass and a close also lengthens the interval. Waits cooperate
 * through two flags, one that freezes the timers and one that ends the pass. The host supplies ad
 * availability, the accumulated growth and the show call, and is looked up again after waits
 * because it may be absent.
 */
#include "tidewell/modules/ad_break/tw_ad_break.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/input.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell/core/tidewell_events.h"

using namespace ZelvikGames::Tidewell;

namespace {

// Prints without trailing zeros, so 30.0 gives "30" and 2.5 gives "2.5".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the search would find a match at every
// position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void TW_AdBreak::Awake() {
    if (!adBreakText) LogWarning("TW_AdBreak: Ad break timer text reference is missing!.");
    if (engine::GameObject* panel = adBreakPanel.Get())
        panel->SetActive(false);
    else
        LogWarning("TW_AdBreak: Ad break timer panel reference is missing!.");
    // Texts are stored under their own number, so step 3 of the format "Ad in {0}" is found at
    // index 3 and the countdown needs no formatting.
    for (int i = 1; i <= kSteps; ++i)
        _cachedCountdownTexts[static_cast<size_t>(i)] =
            ReplaceAll(adBreakTextFormat, "{0}", std::to_string(i));

    if (TWSettings* s = TWSettings::Instance(); s && s->RemoteConfig()) {
        // Without the backend's record the designer timings stand, not the record's defaults.
        if (TW_RemoteConfig* remote = TW_RemoteConfig::Instance(); remote && remote->HasData()) {
            const RemoteData& d = remote->Data();
            intervalBeforeCountdown = d.GameplayAdInterval;
            intervalIncrement = d.adTimeIncrement;
            intervalIncrementThreshold = d.maxAdTimeThreshold;
            maxWaitForInput = d.idleThreshold;
        } else {
            LogWarning(
                "TW_AdBreak: Remote config is on but no remote timings exist; keeping the "
                "designer timings.");
        }
    }

    // Rewarded videos are followed too: one of them also interrupts the break's rhythm, and its
    // completion is handled like a close.
    TidewellEvents::OnInterstitialAdShownEvent.Add(this, &TW_AdBreak::OnAdShown);
    TidewellEvents::OnInterstitialAdCloseEvent.Add(this, &TW_AdBreak::OnAdClosed);
    TidewellEvents::OnInterstitialAdShowFailed.Add(this, &TW_AdBreak::OnAdFailed);
    TidewellEvents::OnInterstitialAdLoadSuccess.Add(this, &TW_AdBreak::UpdateAdAvailability);
    TidewellEvents::OnRewardedVideoAdShownEvent.Add(this, &TW_AdBreak::OnAdShown);
    TidewellEvents::OnRewardedVideoAdCompleted.Add(this, &TW_AdBreak::OnAdClosed);
}

void TW_AdBreak::OnDestroy() {
    StopRoutine();
    TidewellEvents::OnInterstitialAdShownEvent.Remove(this, &TW_AdBreak::OnAdShown);
    TidewellEvents::OnInterstitialAdCloseEvent.Remove(this, &TW_AdBreak::OnAdClosed);
    TidewellEvents::OnInterstitialAdShowFailed.Remove(this, &TW_AdBreak::OnAdFailed);
    TidewellEvents::OnInterstitialAdLoadSuccess.Remove(this, &TW_AdBreak::UpdateAdAvailability);
    TidewellEvents::OnRewardedVideoAdShownEvent.Remove(this, &TW_AdBreak::OnAdShown);
    TidewellEvents::OnRewardedVideoAdCompleted.Remove(this, &TW_AdBreak::OnAdClosed);
}

void TW_AdBreak::SetHost(TW_AdBreakHost* host) {
    // A host that is also an engine component is remembered as one beside the plain pointer; for
    // any other host the cast gives null.
    _hostComponent = dynamic_cast<engine::Component*>(host);
    _host = host;
}

void TW_AdBreak::SetPanel(bool visible) {
    if (engine::GameObject* panel = adBreakPanel.Get()) panel->SetActive(visible);
}

void TW_AdBreak::StartRoutine() {
    // A placement without a record counts as enabled; only a record that says otherwise keeps the
    // pass from starting.
    if (auto record = TWSettings::GetPlacementDataByName(PLACEMENT); record && !record->IsEnabled) {
        SetPanel(false);
        return;
    }
    gameObject().SetActive(true);
    SetPanel(false);
    // A running pass keeps its elapsed time, so repeated calls, such as one from a close handler
    // followed by OnAdClosed's own, do not restart it.
    if (_routine.IsRunning()) {
        LogInfo("TW_AdBreak: " + Number(intervalBeforeCountdown) +
                " seconds initial timer is already running.");
        return;
    }
    _isPaused = false;
    _stopRequested = false;
    _passStarted = true;
    _routine = StartCoroutine(Pass());
}

void TW_AdBreak::StopRoutine() {
    SetPanel(false);
    // At teardown the engine has already ended the pass's routine: the flag still tells.
    const bool running = _routine.IsRunning() || _passStarted;
    _passStarted = false;
    if (!running) {
        LogInfo("TW_AdBreak: Ad break stop routine called but no routine was running..");
        return;
    }
    // Stays set until the next StartRoutine, so a wait that still gets to run sees it and ends.
    _stopRequested = true;
    StopAllCoroutines();
    _routine = {};
    LogInfo("TW_AdBreak: Ad break routine stopped.");
    _isPaused = false;
}

void TW_AdBreak::PauseRoutine() {
    if (!_routine.IsRunning()) {
        LogInfo("TW_AdBreak: Ad break pause routine called but no routine was running.");
        return;
    }
    LogInfo("TW_AdBreak: Ad break routine paused.");
    // Freezes the interval, the input wait and the countdown where they are. The polling for an
    // available ad goes on.
    _isPaused = true;
}

void TW_AdBreak::ResumeRoutine() {
    if (!_routine.IsRunning()) {
        LogInfo("TW_AdBreak: Ad break resume routine called but no routine was running.");
        return;
    }
    LogInfo("TW_AdBreak: Ad break routine resumed.");
    _isPaused = false;
}

void TW_AdBreak::CheckAvailability() {
    TW_AdBreakHost* host = Host();
    _isAdAvailable = host && host->IsAdAvailable(ADTYPE);
    if (_isAdAvailable) LogInfo("TW_AdBreak: Ad is available to show.");
}

engine::Routine TW_AdBreak::Pass() {
    const TW_AdBreakHost* host = Host();
    // The growth gained from earlier closes is added here: a base of 60 with a growth of 20 waits
    // 80 seconds. A change made during the pass counts from the next one.
    _adjustedIntervalBeforeCountdown =
        intervalBeforeCountdown + (host ? host->AdBreakIntervalIncrement() : 0.0f);
    LogInfo("TW_AdBreak: " + Number(_adjustedIntervalBeforeCountdown) +
            " seconds initial timer started.");
    // Every early exit goes through this, so that StartRoutine finds no pass running and the panel
    // is hidden.
    const auto end = [this] {
        _routine = {};
        _passStarted = false;
        SetPanel(false);
    };
    if (_stopRequested) co_return end();
    co_await Timer(_adjustedIntervalBeforeCountdown);
    if (_stopRequested) co_return end();

    LogInfo("TW_AdBreak: Initial timer complete. Now waiting for user input for " +
            Number(maxWaitForInput) + " seconds.");
    co_await WaitForInputOrTimeout();
    if (_stopRequested) co_return end();

    CheckAvailability();
    if (!_isAdAvailable) {
        LogInfo("TW_AdBreak: No ad available to show, Now waiting for ad availability.");
        co_await WaitForAvailability();
        if (_stopRequested) co_return end();
    }
    // The game's level has ended: no countdown and no ad over its end panel.
    const auto held = [this] {
        const TW_AdBreakHost* h = Host();
        if (h && h->GameplayIntervalHeld()) {
            LogInfo("TW_AdBreak: Gameplay is over, no ad break shown.");
            return true;
        }
        return false;
    };
    if (held()) co_return end();

    LogInfo("TW_AdBreak: Starting countdown of " + std::to_string(kSteps) +
            " steps before showing the ad.");
    // Each step is shown for one second of unpaused time, counting down to 1.
    for (int i = kSteps; i >= 1; --i) {
        if (engine::Text* text = adBreakText.Get())
            text->text = _cachedCountdownTexts[static_cast<size_t>(i)];
        SetPanel(true);
        co_await Timer(1.0f);
        if (_stopRequested) break;
    }
    SetPanel(false);
    LogInfo("TW_AdBreak: Countdown complete. Invoking countdown complete event.");
    if (_stopRequested || held()) co_return end();

    LogInfo("TW_AdBreak: Countdown complete, Now showing ad.");
    // The pass is over before the request goes out: a refusal raised during the call must find
    // the component idle so that its handler can start the next pass.
    _routine = {};
    _passStarted = false;
    _isPaused = false;
    LogInfo("TW_AdBreak: Ad break routine stopped.");
    if (TW_AdBreakHost* h = Host()) h->ShowAd(ADTYPE, PLACEMENT);
}

// Ends on the first frame at or past the limit: with frames of 0.4 s, a 1 s wait takes three. A
// limit of zero returns without waiting a frame.
engine::Routine TW_AdBreak::Timer(float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds && !_stopRequested) {
        if (!_isPaused) elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

engine::Routine TW_AdBreak::WaitForInputOrTimeout() {
    float timer = 0.0f;
    for (;;) {
        // Tested ahead of the input, so a limit of zero passes straight on. While paused, input is
        // ignored and the time stands still.
        if (timer >= maxWaitForInput) {
            LogInfo("TW_AdBreak: No User input detected after " + Number(maxWaitForInput) +
                    " seconds timeout, proceeding to show countdown automatically.");
            co_return;
        }
        if (_stopRequested) co_return;
        if (!_isPaused) {
            if (engine::Input::anyKeyDown() || engine::Input::touchCount() > 0 ||
                engine::Input::GetMouseButtonDown(0)) {
                LogInfo("TW_AdBreak: User input detected, proceeding to show countdown.");
                co_return;
            }
            timer += engine::Time::deltaTime();
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine TW_AdBreak::WaitForAvailability() {
    // The load event can set the flag between two polls, which ends the loop as well.
    while (!_isAdAvailable && !_stopRequested) {
        CheckAvailability();
        if (_isAdAvailable) co_return;
        co_await engine::WaitSeconds(0.1f);
    }
}

void TW_AdBreak::UpdateAdAvailability(PlacementNames, AdMessage) {
    TW_AdBreakHost* host = Host();
    _isAdAvailable = host && host->IsAdAvailable(ADTYPE);
}

void TW_AdBreak::OnAdShown(PlacementNames placement, AdMessage) {
    if (placement != PLACEMENT) {
        LogWarning("TW_AdBreak: Ad shown for a different placement: " +
                   std::string(PlacementName(placement)) + " - Ad break will be restarted.");
        // The close of that other ad starts a fresh pass with the full interval.
        StopRoutine();
    }
    // Records that the time scale was changed for a show, which OnAdFailed needs to know before
    // restoring it.
    _showSeen = true;
    engine::Time::SetTimeScale(TWSettings::GetPauseTimeScale());
}

void TW_AdBreak::OnAdClosed(PlacementNames placement, AdMessage message) {
    _showSeen = false;
    engine::Time::SetTimeScale(TWSettings::GetDefaultTimeScale());
    if (placement == PLACEMENT) {
        if (TW_AdBreakHost* host = Host()) {
            // With a base of 60, a threshold of 90 and an increment of 20 the cap is 30: growth
            // goes from 0 to 20 and then to 30, giving intervals of 80 and 90, and stays there.
            const float cap = intervalIncrementThreshold - intervalBeforeCountdown;
            float growth = host->AdBreakIntervalIncrement();
            if (growth < cap) {
                growth = std::min(growth + intervalIncrement, cap);
                host->SetAdBreakIntervalIncrement(growth);
                LogInfo("TW_AdBreak: Ad closed - Incrementing interval by " +
                        Number(intervalIncrement) + " seconds, new total interval is now " +
                        Number(intervalBeforeCountdown + growth) + " seconds.");
            } else {
                LogInfo("TW_AdBreak: Ad closed - Maximum interval threshold (" +
                        Number(intervalIncrementThreshold) + "s) reached.");
            }
        }
        // Raised after the time scale is restored and the growth stored, so listeners see both in
        // their final state.
        TidewellEvents::RaiseOnAdBreakClosed(placement, message);
    }
    StartRoutine();
}

void TW_AdBreak::OnAdFailed(PlacementNames, AdMessage message) {
    // A failure before anything was shown leaves the time scale alone, as this component had not
    // changed it.
    if (_showSeen) engine::Time::SetTimeScale(TWSettings::GetDefaultTimeScale());
    _showSeen = false;
    StartRoutine();
    LogWarning("TW_AdBreak: Ad failed to show: " + std::string(message.value_or("")));
}
