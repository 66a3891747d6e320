/*
 * Puts one consent adapter behind a small set of queries. Initialize creates the adapter and
 * relays its reports; the queries also work before that, with a fallback answer.
 */
#include "tidewell/core/consent/tw_privacy_consent.h"

#include "engine/io/prefs.h"

namespace {
constexpr const char* kConsentState = "ConsentState";
}

void TW_PrivacyConsent::Initialize(Callback onComplete) {
    // The relay shares ownership of the callback, so it stays valid for as long as the adapter
    // holds the relay.
    _onComplete = std::make_shared<Callback>(std::move(onComplete));
    // An absent key counts as consent in GetConsentState, so a first start writes 0 to make it
    // false until an answer arrives. A stored 1 is kept.
    if (!engine::Prefs::HasKey(kConsentState)) engine::Prefs::SetInt(kConsentState, 0);
    inMobiChoice = std::make_unique<TW_InMobiChoice>();
    inMobiChoice->Initialize([relay = _onComplete](bool success, std::string message) {
        if (*relay) (*relay)(success, std::move(message));
    });
}

void TW_PrivacyConsent::ShowConsent() {
    if (inMobiChoice) inMobiChoice->ForceShow();
}

std::optional<std::string> TW_PrivacyConsent::GetTCFString() const {
    // Nothing before Initialize; afterwards a string, empty until the adapter receives one.
    if (!inMobiChoice) return std::nullopt;
    return inMobiChoice->GetTCString();
}

bool TW_PrivacyConsent::IsConsentRequired() const {
    return inMobiChoice && inMobiChoice->IsConsentRequired();
}

bool TW_PrivacyConsent::GetConsentState() const {
    return !engine::Prefs::HasKey(kConsentState) || engine::Prefs::GetInt(kConsentState, 0) == 1;
}
