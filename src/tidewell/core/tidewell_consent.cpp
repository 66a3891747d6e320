/*
 * Answers consent questions through the TW_PrivacyConsent object that StartPrivacyConsent creates;
 * before that call, the queries yield false or no string, and showing the dialogue does nothing.
 */
#include "tidewell/core/consent/tw_privacy_consent.h"
#include "tidewell/core/tidewell.h"

void Tidewell::ShowConsentDialogue() {
    if (_privacyConsent) _privacyConsent->ShowConsent();
}

bool Tidewell::IsConsentRequired() {
    return _privacyConsent && _privacyConsent->IsConsentRequired();
}

std::optional<std::string> Tidewell::GetTCFConsentString() {
    if (!_privacyConsent) return std::nullopt;
    return _privacyConsent->GetTCFString();
}

bool Tidewell::GetConsentState() {
    return _privacyConsent && _privacyConsent->GetConsentState();
}

// A repeated call replaces the earlier object before initializing the new one.
void Tidewell::StartPrivacyConsent(std::function<void(bool, std::string)> onComplete) {
    _privacyConsent = std::make_shared<TW_PrivacyConsent>();
    _privacyConsent->Initialize(std::move(onComplete));
}
