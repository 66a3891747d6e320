#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/consent_platform.h"

// The consent adapter over the consent platform: starts it with the publisher code and the form's
// colour theme, listens to its six events and records the outcome in the preference
// "ConsentState" (1 once the GDPR does not apply or any consent answer arrived).
class TW_InMobiChoice {
  public:
    using Callback = std::function<void(bool, std::string)>;

    TW_InMobiChoice() = default;
    TW_InMobiChoice(const TW_InMobiChoice&) = delete;
    TW_InMobiChoice& operator=(const TW_InMobiChoice&) = delete;

    static constexpr std::string_view CMPName = "InMobi";

    // Reports (success, message) through onComplete: success once the form loaded, failure at
    // every load error before that. Nothing once already initialized.
    void Initialize(Callback onComplete);
    // Asks the platform to show its form again.
    void ForceShow();
    const std::string& GetTCString() const { return TCString; }
    bool IsConsentRequired() const { return isConsentRequired; }
    void SetIsConsentRequired(bool value) { isConsentRequired = value; }

  private:
    void SetupDelegates();
    static sdk::consent::ChoiceStyle getChoiceStyle();
    static sdk::consent::ColorSet getLightColors();
    static sdk::consent::ColorSet getDarkColors();

    void HandleCMPDidLoadEvent(bool gdprApplies);
    void HandleCMPDidErrorEvent(const std::string& error);
    void HandleCMPDidReceiveAdditionalConsentEvent(const std::string& additionalConsent);
    void HandleCMPDidReceiveCCPAConsentEvent(const std::string& ccpa);
    void HandleCMPDidReceiveIABVendorConsentEvent(const sdk::consent::IABVendorConsent& consent);
    void HandleCMPDidReceiveNonIABVendorConsentEvent(
        const sdk::consent::NonIABVendorConsent& consent);

    bool initialized = false;
    bool isConsentRequired = false;
    std::string TCString;
    Callback onInitialize;

    // Set by the first subscription; the handlers hold it weakly.
    std::shared_ptr<TW_InMobiChoice*> alive_;
};
