#include "race/ad_interval_manager.h"

#include <cmath>
#include <cstdio>

#include "kilnworks/game_manager.h"
#include "race/race_player.h"
#include "race/the_game_manager.h"
#include "tidewell/core/remote/tw_remote_config.h"
#include "tidewell/core/tidewell.h"

using namespace engine;
using ZelvikGames::Kilnworks::GameManager;

namespace {
constexpr float kPopupSeconds = 3.0f;
}

float AdIntervalManager::IntervalValue() {
    if (TW_RemoteConfig* remote = Singleton<TW_RemoteConfig>::Instance())
        return remote->Data().GameplayAdInterval;
    return RemoteData{}.GameplayAdInterval;
}

void AdIntervalManager::Start() {
    tempTimeInterval = defaultimeinterval = IntervalValue();
}

bool AdIntervalManager::Held() const {
    using GameState = GameManager::GameState;
    if (isAdShowing || isTesting) return true;
    const GameManager& gm = GameManager::Instance();
    return gm.CurrentGameState == GameState::GamePaused || RacerOut();
}

bool AdIntervalManager::RacerOut() const {
    if (GameManager::Instance().LevelEnded()) return true;
    // The player's finish ends the race before the kit hears of a won level; a racer lying
    // crashed (its revive offer standing included) is out of play as well.
    const TheGameManager* race = TheGameManager::Instance();
    const RacePlayer* player = race ? race->ThePlayer.Get() : nullptr;
    return player && (player->HasFinished() || player->isDead);
}

void AdIntervalManager::Update() {
    if (Held()) {
        tempTimeInterval = defaultimeinterval;
        // The popup stays under a pause, but not over a crash or the race's end.
        if (RacerOut()) SetPopup(false);
        return;
    }
    checkAdCounter();
}

void AdIntervalManager::SetPopup(bool on) {
    if (GameObject* popup = adPopup.Get(); popup && popup->activeSelf() != on) popup->SetActive(on);
}

void AdIntervalManager::checkAdCounter() {
    tempTimeInterval -= Time::deltaTime();
    // The text changes once a second; writing it only then keeps the frame free of work.
    const int seconds = static_cast<int>(std::ceil(tempTimeInterval));
    if (Text* text = adTimerText.Get(); text && (seconds != shownSeconds_ || text->text.empty())) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", seconds);
        text->text = buf;
        shownSeconds_ = seconds;
    }
    SetPopup(tempTimeInterval <= kPopupSeconds);
    if (tempTimeInterval <= 0.0f) {
        ShowAd();
        SetPopup(false);
        tempTimeInterval = 0.0f;
    }
}

void AdIntervalManager::ShowAd() {
    isAdShowing = true;
    Log::Info("Showing ad now.");
    Tidewell* tw = Tidewell::Instance();
    if (!tw) return;
    tw->ShowAd(Tidewell::AdType::Interstitial, PlacementNames::GameplayInterval);
    if (subscribed_) return;
    // A refused or failed show ends the wait as a close does, so the next interval starts.
    TidewellEvents::OnInterstitialAdCloseEvent.Add(this, &AdIntervalManager::OnAdClosed);
    TidewellEvents::OnInterstitialAdShowFailed.Add(this, &AdIntervalManager::OnAdClosed);
    subscribed_ = true;
}

void AdIntervalManager::OnAdClosed(PlacementNames IntervalAdHere, AdMessage msg) {
    (void)IntervalAdHere;
    (void)msg;
    isAdShowing = false;
    Log::Info("Ad closed, resuming timer.");
    if (subscribed_) {
        TidewellEvents::OnInterstitialAdCloseEvent.Remove(this, &AdIntervalManager::OnAdClosed);
        TidewellEvents::OnInterstitialAdShowFailed.Remove(this, &AdIntervalManager::OnAdClosed);
        subscribed_ = false;
    }
    // Read again: a record handed over meanwhile sets this interval (the holds keep the first).
    tempTimeInterval = IntervalValue();
}

void AdIntervalManager::OnDestroy() {
    if (!subscribed_) return;
    TidewellEvents::OnInterstitialAdCloseEvent.Remove(this, &AdIntervalManager::OnAdClosed);
    TidewellEvents::OnInterstitialAdShowFailed.Remove(this, &AdIntervalManager::OnAdClosed);
    subscribed_ = false;
}
