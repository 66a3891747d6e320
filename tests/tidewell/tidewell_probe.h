#pragma once
// Reaches the manager's start-up steps that the privacy facade and the analytics adapter hang on,
// as the start-up itself calls them.
#include <functional>
#include <string>

#include "tidewell/core/analytics/tw_game_analytics.h"
#include "tidewell/core/tidewell.h"

struct TidewellProbe {
    static void StartPrivacyConsent(Tidewell& t, std::function<void(bool, std::string)> done) {
        t.StartPrivacyConsent(std::move(done));
    }
    static void AddGameAnalytics(Tidewell& t) { t.AddGameAnalytics(); }
    static TW_GameAnalytics* Analytics(Tidewell& t) { return t._gameAnalytics.Get(); }
};
