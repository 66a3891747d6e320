#pragma once
#include <functional>
#include <string>

#include "engine/engine.h"

// The app-tracking-authorization adapter. The Android build needs no authorization: Initialize
// answers -1 at once, inside the call.
class TW_AppTracking : public engine::Component {
  public:
    using Callback = std::function<void(int, std::string)>;

    void Initialize(Callback onComplete);

  private:
    friend struct TW_AppTrackingProbe;

    // Writes "app_tracking" = 0 when absent; the prompt itself exists only where the platform
    // asks for tracking permission.
    void GetAuthorizationFromUser(bool popup);
    // The platform's authorization answer: stored as received, reported through the table.
    void AuthorizationTrackingReceived(int status);

    Callback _onComplete;
};
