/*
 * Plays a consent form's life from config scripts: a start leads to load steps, a load may show a
 * form, and a form yields an answer event. Each stage schedules the next through Deliver, so
 * results reach subscribers later and not inside the call that caused them. A scripted answer can
 * be scheduled at once, held for a forced show, or replaced by a modal form that waits for a
 * person; these routes join again in Schedule and Raise.
 */
#include "sdk/consent_platform.h"

#include "engine/core/log.h"
#include "engine/native/modal_forms.h"

namespace sdk::consent {
namespace {

StandInConfig& Config() {
    return StandInConfig::Get();
}

const char* ThemeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::AUTO:
            return "AUTO";
        case ThemeMode::LIGHT:
            return "LIGHT";
        case ThemeMode::DARK:
            return "DARK";
    }
    return "";
}

// acceptAll matters for the IAB vendor answer only, where it picks the TC string.
nlohmann::json AnswerOf(Answer answer, bool acceptAll) {
    switch (answer) {
        case Answer::Additional:
            return {{"answer", "additional"}};
        case Answer::CCPA:
            return {{"answer", "ccpa"}};
        case Answer::IABVendor:
            return {{"answer", "iab"},
                    {"tcString", acceptAll ? kAcceptAllTcString : kRejectAllTcString}};
        case Answer::NonIABVendor:
            return {{"answer", "nonIab"}};
    }
    return {};
}

// Config values of the wrong kind fall back instead of throwing.
std::string TextOf(const nlohmann::json& j, const char* key, const char* fallback) {
    // find on a json value that isn't an object returns end(), so such input gets the fallback as
    // well.
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool FlagOf(const nlohmann::json& j, const char* key, bool fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

void Platform::StartChoice(const std::string& publisherCode, const ChoiceStyle& style,
                           bool shouldDisplayIDFA) {
    ++starts_;
    publisherCode_ = publisherCode;
    style_ = style;
    displayIDFA_ = shouldDisplayIDFA;
    journal_.Record(
        "StartChoice",
        {{"publisherCodeLength", publisherCode.size()},
         {"themeMode", ThemeName(style.themeMode)},
         {"shouldDisplayIDFA", shouldDisplayIDFA},
         // Handlers present at the start, per event in order.
         {"listeners",
          {CMPDidLoad.Count(), CMPDidError.Count(), CMPDidReceiveAdditionalConsent.Count(),
           CMPDidReceiveCCPAConsent.Count(), CMPDidReceiveIABVendorConsent.Count(),
           CMPDidReceiveNonIABVendorConsent.Count()}}});
    const double latency = Config().Latency(kService, "start");
    std::optional<std::string> error;
    // The length is checked first, so a bad code hides a configured start failure. A code of 14
    // characters brings one CMPDidError after the start latency, and no entry of the load script
    // is used.
    if (publisherCode.size() != kPublisherCodeLength)
        error = "Invalid publisher code: it must be " + std::to_string(kPublisherCodeLength) +
                " characters long";
    else if (auto failure = Config().FailureOf(kService, "start"))
        error = failure->message;
    if (error) {
        Deliver(latency, [this, text = *error] { CMPDidError.Invoke(text); });
        return;
    }
    NextLoadStep(latency);
}

// Takes one entry of the load script per call. With an error entry followed by "load" and a
// latency of 2 s, the error comes after about 2 s and the load after about 4 s. An entry that is
// neither "none" nor an error object counts as a load.
void Platform::NextLoadStep(double latency) {
    const std::optional<nlohmann::json> step = Config().NextScripted(kService, "load");
    if (step && *step == "none") return;
    if (step && step->is_object() && step->contains("error")) {
        const std::string text = TextOf(*step, "error", "");
        // The next entry is taken only when this delivery runs, after the error handlers have
        // returned.
        Deliver(latency, [this, text, latency] {
            CMPDidError.Invoke(text);
            NextLoadStep(latency);
        });
        return;
    }
    Deliver(latency, [this] { Loaded(); });
}

void Platform::Loaded() {
    const std::optional<nlohmann::json> flag = Config().NextScripted(kService, "gdpr");
    // A scripted entry that isn't a boolean is used up all the same, and the configured flag then
    // decides.
    gdprApplies_ = flag && flag->is_boolean() ? flag->get<bool>()
                                              : Config().Flag(kService, "gdprApplies", false);
    journal_.Record("Loaded", {{"gdprApplies", gdprApplies_}});
    // The flag is stored before this event because a nonIab answer without its own gdprApplies
    // falls back to it. Subscribers learn of the load before any form is shown.
    CMPDidLoad.Invoke(gdprApplies_);
    if (gdprApplies_) ShowForm(false);
}

void Platform::ForceDisplayUI() {
    ++forcedShows_;
    journal_.Record("ForceDisplayUI");
    // A held answer stands in for a new form, so the answer script doesn't advance. It is moved
    // out and the slot emptied, so it comes once and the next forced show takes a fresh entry.
    if (heldForForcedShow_) {
        nlohmann::json answer = std::move(*heldForForcedShow_);
        heldForForcedShow_.reset();
        Schedule(answer);
        return;
    }
    ShowForm(true);
}

void Platform::ShowForm(bool forced) {
    std::optional<nlohmann::json> answer = Config().NextScripted(kService, "answer");
    if (!answer) answer = nlohmann::json{{"answer", "iab"}};
    // The two plain strings must be tested before the object check, which would otherwise warn
    // about them and drop "wait".
    if (*answer == "none") return;
    if (*answer == "wait") {
        OpenWaitingForm();
        return;
    }
    if (!answer->is_object()) {
        engine::Log::Warning(
            "Consent stand-in: an answer script entry is neither an object, "
            "\"wait\" nor \"none\"; no answer comes");
        return;
    }
    // Only an unforced show holds an answer back. A forced show that draws an entry marked
    // forcedShow schedules it right away.
    if (!forced && TextOf(*answer, "on", "") == "forcedShow") {
        heldForForcedShow_ = std::move(*answer);
        return;
    }
    Schedule(*answer);
}

void Platform::Schedule(const nlohmann::json& answer) {
    // operator[] on a const json needs the key to exist, hence the contains test. A number from 0
    // up is used as it is; -1 or the text "2" falls back to the configured answer latency.
    const nlohmann::json& after = answer.contains("after") ? answer["after"] : nlohmann::json();
    const double latency = after.is_number() && after.get<double>() >= 0
                               ? after.get<double>()
                               : Config().Latency(kService, "answer");
    Deliver(latency, [this, answer] { Raise(answer); });
}

void Platform::Raise(const nlohmann::json& answer) {
    const std::string kind = TextOf(answer, "answer", "");
    journal_.Record("Answer", {{"answer", kind}});
    if (kind == "additional") {
        CMPDidReceiveAdditionalConsent.Invoke(TextOf(answer, "text", "1~"));
    } else if (kind == "ccpa") {
        CMPDidReceiveCCPAConsent.Invoke(TextOf(answer, "text", "1YNN"));
    } else if (kind == "iab") {
        CMPDidReceiveIABVendorConsent.Invoke(
            IABVendorConsent{TextOf(answer, "tcString", kAcceptAllTcString)});
    } else if (kind == "nonIab") {
        CMPDidReceiveNonIABVendorConsent.Invoke(
            NonIABVendorConsent{FlagOf(answer, "gdprApplies", gdprApplies_)});
    } else {
        engine::Log::Warning("Consent stand-in: unknown answer \"" + kind +
                             "\" in the config; no answer comes");
    }
}

void Platform::OpenWaitingForm() {
    // At most one form waits at a time, and id 0 means none. A second show that draws "wait" uses
    // up its entry but opens nothing.
    if (formId_ != 0) return;
    formId_ = engine::ModalForms::current().Open(
        "Your privacy choices",
        "We and our partners store and read data on your device to show ads and measure them.",
        {{"Reject all", [this] { AnswerForm(Answer::IABVendor, false); }},
         {"Accept all", [this] { AnswerForm(Answer::IABVendor, true); }}});
}

// The form's buttons and direct calls both end up here. Clearing the id means a second answer to
// the same form returns false and schedules nothing.
bool Platform::AnswerForm(Answer answer, bool acceptAll) {
    if (formId_ == 0) return false;
    engine::ModalForms::current().Close(formId_);
    formId_ = 0;
    nlohmann::json a = AnswerOf(answer, acceptAll);
    // Without this the configured answer latency would be added after the person's choice.
    a["after"] = 0.0;
    Schedule(a);
    return true;
}

void Platform::Reset() {
    // The form must be closed while its id is still known.
    if (formId_ != 0) engine::ModalForms::current().Close(formId_);
    formId_ = 0;
    starts_ = forcedShows_ = 0;
    publisherCode_.clear();
    style_.reset();
    displayIDFA_ = gdprApplies_ = false;
    heldForForcedShow_.reset();
    journal_.Clear();
}

}  // namespace sdk::consent
