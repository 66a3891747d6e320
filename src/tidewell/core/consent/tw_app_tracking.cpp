/*
 * Keeps the callback given to Initialize, answers it at once, and uses it again for each
 * authorization status received later. Received statuses are also written to the preferences.
 */
#include "tidewell/core/consent/tw_app_tracking.h"

#include "engine/io/prefs.h"

namespace {
constexpr const char* kAppTracking = "app_tracking";
}

void TW_AppTracking::Initialize(Callback onComplete) {
    _onComplete = std::move(onComplete);
    if (_onComplete) _onComplete(-1, "AppTracking behavior is not needed for Android platform.");
}

void TW_AppTracking::GetAuthorizationFromUser(bool /*popup*/) {
    if (!engine::Prefs::HasKey(kAppTracking)) engine::Prefs::SetInt(kAppTracking, 0);
}

void TW_AppTracking::AuthorizationTrackingReceived(int status) {
    // The reported value of restricted and authorized is swapped against the platform's.
    struct Row {
        int reported;
        const char* message;
    };
    static constexpr Row kTable[] = {
        {0, "AppTracking authorization not determined."},
        {3, "AppTracking authorization restricted."},
        {2, "AppTracking authorization denied."},
        {1, "AppTracking authorization authorized."},
    };
    // The status doubles as the table index, so the range check comes first; a value outside 0 to
    // 3 is neither stored nor reported.
    if (status < 0 || status > 3) return;
    engine::Prefs::SetInt(kAppTracking, status);
    const Row& row = kTable[status];
    // Status 1 is stored as 1 but reported as 3, with the restricted message.
    if (_onComplete) _onComplete(row.reported, row.message);
}
