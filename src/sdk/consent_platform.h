#pragma once
// Stand-in for the consent-management platform: started with a publisher code and a form style,
// it loads its form, tells whether the GDPR applies and passes on the user's answers, each through
// the frame loop after a real-time latency.
//
// Config ("consent" service of the stand-ins' config; everything optional):
//   "gdprApplies": false              whether the GDPR applies when no "gdpr" script says
//   "failures": {"start": {...}}      the form never loads: one load error with the message
//   "scripts": {
//     "gdpr":   [true, false, ...]    the flag of each load, in order
//     "load":   [{"error": "text"}, ..., "load" | "none"]
//               what each start brings, one step per latency: errors, then a load or nothing;
//               used up without either, a load follows
//     "answer": [<answer>, ...]       one per form shown (at a load where the GDPR applies, or at
//               a forced show); used up, the default is an IAB vendor answer after the latency
//   }
// An answer: "wait" (the form waits for a person: drawn as a modal form windowed), "none", or
//   {"answer": "additional" | "ccpa" | "iab" | "nonIab", "after": seconds, "on": "forcedShow",
//    "text": "...", "tcString": "...", "gdprApplies": bool}
// With "on": "forcedShow" the answer waits for the next forced show instead of coming by itself.
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "sdk/stand_in.h"

namespace sdk::consent {

inline constexpr const char* kService = "consent";
// The platform's account codes are this long.
inline constexpr size_t kPublisherCodeLength = 15;
// TCF strings of the stand-in's own answers.
inline constexpr const char* kAcceptAllTcString = "CQStandInAcceptAllPurposes.AA";
inline constexpr const char* kRejectAllTcString = "CQStandInRejectAllPurposes.AA";

enum class ThemeMode { AUTO, LIGHT, DARK };

// The form's colours, each "#RRGGBB" or unset, in the platform's record order.
struct ColorSet {
    std::optional<std::string> dividerColor, tabBackgroundColor, searchBarBackgroundColor,
        searchBarForegroundColor, infoButtonForegroundColor, toggleActiveColor, toggleInactiveColor,
        globalBackgroundColor, titleTextColor, bodyTextColor, tabTextColor, menuTextColor,
        linkTextColor, buttonTextColor, buttonDisabledTextColor, buttonBackgroundColor,
        buttonDisabledBackgroundColor;
};

struct ChoiceStyle {
    ThemeMode themeMode = ThemeMode::AUTO;
    std::optional<ColorSet> lightColors;
    std::optional<ColorSet> darkColors;
    std::optional<std::string> boldFont;
    std::optional<std::string> regularFont;
};

struct IABVendorConsent {
    std::string tcString;
};
struct NonIABVendorConsent {
    bool gdprApplies = false;
};

enum class Answer { Additional, CCPA, IABVendor, NonIABVendor };

// One per world, like the platform's scene object that delivers its events.
class Platform : public engine::WorldSystem {
  public:
    static Platform& Current() { return engine::World::Current().System<Platform>(); }

    // The platform's events, on the main thread.
    engine::Event<bool> CMPDidLoad;  // whether the GDPR applies
    engine::Event<const std::string&> CMPDidError;
    engine::Event<const std::string&> CMPDidReceiveAdditionalConsent;
    engine::Event<const std::string&> CMPDidReceiveCCPAConsent;
    engine::Event<const IABVendorConsent&> CMPDidReceiveIABVendorConsent;
    engine::Event<const NonIABVendorConsent&> CMPDidReceiveNonIABVendorConsent;

    // The code is kept in memory for the form only: the journal holds its length, never the code.
    void StartChoice(const std::string& publisherCode, const ChoiceStyle& style,
                     bool shouldDisplayIDFA);
    // Shows the form again.
    void ForceDisplayUI();

    // A form that waits for a person: the answer comes at the next frame. False when none waits.
    bool AnswerForm(Answer answer, bool acceptAll = true);
    bool FormWaiting() const { return formId_ != 0; }

    int starts() const { return starts_; }
    int forcedShows() const { return forcedShows_; }
    const std::string& publisherCode() const { return publisherCode_; }
    const std::optional<ChoiceStyle>& style() const { return style_; }
    bool displayIDFA() const { return displayIDFA_; }
    Journal& journal() { return journal_; }
    // Back to the state before any start; subscribers stay.
    void Reset();

  private:
    void NextLoadStep(double latency);
    void Loaded();
    void ShowForm(bool forced);
    void Schedule(const nlohmann::json& answer);
    void Raise(const nlohmann::json& answer);
    void OpenWaitingForm();

    int starts_ = 0;
    int forcedShows_ = 0;
    std::string publisherCode_;
    std::optional<ChoiceStyle> style_;
    bool displayIDFA_ = false;
    bool gdprApplies_ = false;
    std::optional<nlohmann::json> heldForForcedShow_;
    int formId_ = 0;
    Journal journal_;
};

}  // namespace sdk::consent
