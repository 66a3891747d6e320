/*
 * Answers the readiness check from a flag and logs a line while it is off.
 */
#include "tidewell/core/analytics/tw_firebase.h"

#include "tidewell/base/tw_log.h"

bool TW_Firebase::IsInitialized() {
    if (!isInitialized) ZelvikGames::Tidewell::LogInfo("Firebase not initialized yet.");
    return isInitialized;
}
