/*
 * Runs the consent form through the consent platform and turns the platform's events into a stored
 * state, a TC string and one callback. Initialize keeps the callback, subscribes the handlers and
 * then starts the platform. From there control returns through the Handle methods: load and error
 * events answer the callback, while the consent events record that an answer arrived. The
 * preference outlives the run, whereas the other state lives in the adapter.
 */
#include "tidewell/core/consent/tw_inmobi_choice.h"

#include "engine/io/prefs.h"
#include "tidewell/base/tw_log.h"
#include "tidewell/core/settings/tw_settings.h"

using ZelvikGames::Tidewell::LogInfo;

namespace {

// The same key is read by TW_PrivacyConsent::GetConsentState, so both spellings must stay equal.
constexpr const char* kConsentState = "ConsentState";

// Puts the platform name in front, as in "[InMobi] Consent form loaded successfully."
std::string Tagged(std::string_view text) {
    return "[" + std::string(TW_InMobiChoice::CMPName) + "] " + std::string(text);
}

// The 1 means that an answer arrived or that none is needed; which choice the user made is not
// part of it.
void RecordConsent() {
    engine::Prefs::SetInt(kConsentState, 1);
}

}  // namespace

void TW_InMobiChoice::Initialize(Callback onComplete) {
    if (initialized) return;
    // Callback and subscriptions are in place before StartChoice, so an event raised during that
    // call already finds them. A repeated call before initialization completes replaces the
    // pending callback.
    onInitialize = std::move(onComplete);
    SetupDelegates();
    LogInfo(Tagged("Initializing Consent form"));
    sdk::consent::Platform::Current().StartChoice(TWSettings::ConsentPublisherCode().value_or(""),
                                                  getChoiceStyle(), false);
}

void TW_InMobiChoice::ForceShow() {
    sdk::consent::Platform::Current().ForceDisplayUI();
}

void TW_InMobiChoice::SetupDelegates() {
    // Once per adapter: a second Initialize after a failed load must not double every report.
    if (alive_) return;
    // The box holds the adapter's address without owning the adapter. As the member is its one
    // lasting owner, the weak pointers expire when the adapter is destroyed. This is also why the
    // adapter must not be copied: a copy would share a box pointing at the first object.
    alive_ = std::make_shared<TW_InMobiChoice*>(this);
    // Each handler reaches the adapter only while it lives, so the platform never calls into a
    // freed one; the subscriptions themselves last the run.
    const std::weak_ptr<TW_InMobiChoice*> self = alive_;
    // Wraps a member function into a handler that takes the event's argument, whatever its type,
    // and drops the event once the adapter is gone.
    const auto relay = [self](auto method) {
        return [self, method](const auto& arg) {
            if (const auto live = self.lock()) ((*live)->*method)(arg);
        };
    };
    auto& p = sdk::consent::Platform::Current();
    using T = TW_InMobiChoice;
    p.CMPDidLoad.Add(relay(&T::HandleCMPDidLoadEvent));
    p.CMPDidError.Add(relay(&T::HandleCMPDidErrorEvent));
    p.CMPDidReceiveAdditionalConsent.Add(relay(&T::HandleCMPDidReceiveAdditionalConsentEvent));
    p.CMPDidReceiveCCPAConsent.Add(relay(&T::HandleCMPDidReceiveCCPAConsentEvent));
    p.CMPDidReceiveIABVendorConsent.Add(relay(&T::HandleCMPDidReceiveIABVendorConsentEvent));
    p.CMPDidReceiveNonIABVendorConsent.Add(relay(&T::HandleCMPDidReceiveNonIABVendorConsentEvent));
}

sdk::consent::ChoiceStyle TW_InMobiChoice::getChoiceStyle() {
    sdk::consent::ChoiceStyle style;
    // Both palettes are handed over, since AUTO settles on neither of them here.
    style.themeMode = sdk::consent::ThemeMode::AUTO;
    style.lightColors = getLightColors();
    style.darkColors = getDarkColors();
    return style;
}

sdk::consent::ColorSet TW_InMobiChoice::getLightColors() {
    sdk::consent::ColorSet c;
    c.dividerColor = "#E0E0E0";
    c.tabBackgroundColor = "#F5F5F5";
    c.searchBarBackgroundColor = "#FFFFFF";
    c.searchBarForegroundColor = "#424242";
    c.infoButtonForegroundColor = "#FFC107";
    c.toggleActiveColor = "#4CAF50";
    c.toggleInactiveColor = "#BDBDBD";
    c.globalBackgroundColor = "#FAFAFA";
    c.titleTextColor = "#212121";
    c.bodyTextColor = "#424242";
    c.tabTextColor = "#3F51B5";
    c.linkTextColor = "#1976D2";
    c.buttonTextColor = "#FFFFFF";
    c.buttonDisabledTextColor = "#9E9E9E";
    c.buttonBackgroundColor = "#3F51B5";
    c.buttonDisabledBackgroundColor = "#E0E0E0";
    return c;
}

sdk::consent::ColorSet TW_InMobiChoice::getDarkColors() {
    sdk::consent::ColorSet c;
    c.dividerColor = "#373737";
    c.tabBackgroundColor = "#1E1E1E";
    c.searchBarBackgroundColor = "#2A2A2A";
    c.searchBarForegroundColor = "#E0E0E0";
    c.infoButtonForegroundColor = "#03DAC6";
    c.toggleActiveColor = "#03DAC6";
    c.toggleInactiveColor = "#555555";
    c.globalBackgroundColor = "#121212";
    c.titleTextColor = "#FFFFFF";
    c.bodyTextColor = "#E0E0E0";
    c.tabTextColor = "#BB86FC";
    c.linkTextColor = "#BB86FC";
    c.buttonTextColor = "#000000";
    c.buttonDisabledTextColor = "#AAAAAA";
    c.buttonBackgroundColor = "#BB86FC";
    c.buttonDisabledBackgroundColor = "#373737";
    return c;
}

void TW_InMobiChoice::HandleCMPDidLoadEvent(bool gdprApplies) {
    // Set before the callback runs, so a caller that asks IsConsentRequired from inside it gets
    // the new answer.
    isConsentRequired = gdprApplies;
    // Initialization is complete when GDPR does not apply or an earlier answer is stored. With
    // GDPR applying and a stored 0, the flag stays false, and a later Initialize starts the
    // platform again.
    if (!gdprApplies || engine::Prefs::GetInt(kConsentState, 0) == 1) {
        RecordConsent();
        initialized = true;
    }
    // A success also while the user's answer is still due: the start-up goes on meanwhile.
    if (onInitialize) {
        // The callback is moved out and the member cleared before the call, so success is reported
        // once and the callback may itself set a new one. The explicit null is needed because a
        // moved-from std::function has no defined content.
        Callback done = std::move(onInitialize);
        onInitialize = nullptr;
        done(true, Tagged("Consent form loaded successfully."));
    }
}

void TW_InMobiChoice::HandleCMPDidErrorEvent(const std::string& error) {
    // Clearing the flag lets Initialize run again after an error.
    initialized = false;
    // The callback stays pending: a later load still reports success through it.
    if (onInitialize) {
        // Calls a copy, because the callback may call Initialize and thereby replace the member
        // while it is still running.
        Callback pending = onInitialize;
        pending(false, Tagged("Consent form failed to load: " + error));
    }
}

void TW_InMobiChoice::HandleCMPDidReceiveAdditionalConsentEvent(
    const std::string& additionalConsent) {
    RecordConsent();
    LogInfo(Tagged("Consent form received additional consent: " + additionalConsent));
}

void TW_InMobiChoice::HandleCMPDidReceiveCCPAConsentEvent(const std::string& ccpa) {
    RecordConsent();
    LogInfo(Tagged("Consent form received CCPA consent: " + ccpa));
}

void TW_InMobiChoice::HandleCMPDidReceiveIABVendorConsentEvent(
    const sdk::consent::IABVendorConsent& consent) {
    RecordConsent();
    // Kept in memory for GetTCString; it stays empty in each run until this event arrives.
    TCString = consent.tcString;
    LogInfo(Tagged("Consent form received IAB Vendor consent: " + TCString));
}

void TW_InMobiChoice::HandleCMPDidReceiveNonIABVendorConsentEvent(
    const sdk::consent::NonIABVendorConsent& consent) {
    RecordConsent();
    LogInfo(Tagged(std::string("Consent form received Non IAB Vendor consent: ") +
                   (consent.gdprApplies ? "True" : "False")));
}
