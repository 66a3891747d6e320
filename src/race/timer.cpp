#include "race/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "race/race_player.h"
#include "race/the_game_manager.h"

using namespace engine;

void Timer::Start() {
    OnTimerStart.Invoke();
    stopTimer = false;
}

void Timer::Update() {
    if (stopTimer) return;
    // A decided race (a crash after the revive, a declined offer) stops its clock where it was.
    const TheGameManager* race = TheGameManager::Instance();
    const RacePlayer* player = race ? race->ThePlayer.Get() : nullptr;
    if (player && player->Decided()) {
        StopTimer();
        return;
    }
    float t = timeValue;
    t = t > 0.0f ? t - Time::deltaTime() : 0.0f;
    timeValue = t;
    DisplayTime(t);
}

void Timer::StopTimer() {
    stopTimer = true;
}

void Timer::DisplayTime(float timetoDisplay) {
    // Ends at zero as well as below it (a step can land on 0 exactly), once.
    if (timetoDisplay <= 0.0f && !ended_) {
        ended_ = true;
        OnTimerEnd.Invoke();
        if (timerText) timerText->color = kYellow;
    } else if (timetoDisplay < 15.0f && timerText) {
        timerText->color = kYellow;
    }
    const float t = std::max(timetoDisplay, 0.0f);
    if (!timerText) return;
    if (t < 10.0f) timerText->color = kRed;
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    timerText->text = buf;
}
