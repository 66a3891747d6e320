#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tidewell/core/consent/tw_inmobi_choice.h"

// The privacy facade the mediation manager asks for the consent state, the TCF string and
// whether consent rules apply. One per run, with one consent adapter.
class TW_PrivacyConsent {
  public:
    using Callback = std::function<void(bool, std::string)>;

    // Starts the consent flow; every (success, message) of the adapter reaches onComplete as is.
    void Initialize(Callback onComplete);
    void ShowConsent();
    std::optional<std::string> GetTCFString() const;
    bool IsConsentRequired() const;
    // True when "ConsentState" is absent or holds 1.
    bool GetConsentState() const;

  private:
    std::unique_ptr<TW_InMobiChoice> inMobiChoice;
    // The caller's callback, which the adapter's relay calls each time.
    std::shared_ptr<Callback> _onComplete;
};
