#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/native/modal_forms.h"
#include "sdk/consent_platform.h"
#include "sdk/stand_in.h"
#include "test_world.h"
#include "tidewell/core/consent/tw_app_tracking.h"
#include "tidewell/core/settings/tw_settings.h"
#include "tidewell_probe.h"

using engine::Prefs;
using sdk::consent::Platform;

// Forwards to two TW_AppTracking methods, so that a test can deliver a status or make the request
// directly.
struct TW_AppTrackingProbe {
    static void Received(TW_AppTracking& t, int status) { t.AuthorizationTrackingReceived(status); }
    static void Ask(TW_AppTracking& t) { t.GetAuthorizationFromUser(true); }
};

namespace {

using Report = std::pair<bool, std::string>;

const std::string kLoaded = "[InMobi] Consent form loaded successfully.";
// An empty text gives the bare prefix, which serves to match a message whose ending is left open.
std::string Failed(const std::string& text) {
    return "[InMobi] Consent form failed to load: " + text;
}

// Holds one Tidewell component and the reports of its consent flows in order of arrival. The list
// grows across starts until a test clears it.
class PrivacyConsentTest : public WorldTest {
  protected:
    PrivacyConsentTest() {
        auto* go = engine::GameObject::Create("Tidewell");
        tidewell = go->AddComponent<Tidewell>();
    }

    // Takes only the value of the "consent" key: "{}" is loaded as {"consent": {}}.
    void Configure(const std::string& consent) {
        ASSERT_TRUE(
            sdk::StandInConfig::Get().LoadText("{\"consent\": " + consent + "}", "test config"));
    }
    // The callback writes into the fixture and may run several times for one start, for example
    // twice with a load error and then once with success.
    void Start() {
        TidewellProbe::StartPrivacyConsent(*tidewell, [this](bool ok, std::string message) {
            reports.emplace_back(ok, std::move(message));
        });
    }
    // An absent key gives nullopt, so that a state never written stays apart from a stored 0.
    std::optional<int> StoredState() {
        if (!Prefs::HasKey("ConsentState")) return std::nullopt;
        return Prefs::GetInt("ConsentState");
    }

    Tidewell* tidewell = nullptr;
    std::vector<Report> reports;
};

TEST_F(PrivacyConsentTest, StartsThePlatformAfterItsHandlersWithTheCodeAndStyleAndReportsLater) {
    Platform& platform = Platform::Current();
    Start();
    ASSERT_EQ(platform.starts(), 1);
    // The first journal entry, so this also shows that nothing was journalled ahead of the start.
    const auto& start = platform.journal().Entries().front();
    EXPECT_EQ(start.call, "StartChoice");
    // The listener counts are those at the moment of the start; a handler added afterwards would
    // be missing from them.
    EXPECT_EQ(start.args["listeners"], nlohmann::json::parse("[1, 1, 1, 1, 1, 1]"))
        << "every handler is in place before the start";
    EXPECT_EQ(platform.publisherCode(), *TWSettings::ConsentPublisherCode());
    // Fifteen characters is the length that gets through; codes of eight and sixteen give a load
    // error in a later test.
    EXPECT_EQ(platform.publisherCode().size(), 15u);
    EXPECT_FALSE(platform.displayIDFA());
    ASSERT_TRUE(platform.style().has_value());
    const auto& style = *platform.style();
    EXPECT_EQ(style.themeMode, sdk::consent::ThemeMode::AUTO);
    EXPECT_FALSE(style.boldFont || style.regularFont);
    ASSERT_TRUE(style.lightColors && style.darkColors);
    EXPECT_EQ(style.lightColors->dividerColor, "#E0E0E0");
    EXPECT_EQ(style.darkColors->dividerColor, "#373737");
    EXPECT_EQ(style.lightColors->infoButtonForegroundColor, "#FFC107");
    EXPECT_EQ(style.darkColors->buttonBackgroundColor, "#BB86FC");
    EXPECT_EQ(style.lightColors->buttonDisabledBackgroundColor, "#E0E0E0");
    // Fails if either palette sets the colour, so it must stay unset in both.
    EXPECT_FALSE(style.lightColors->menuTextColor || style.darkColors->menuTextColor);

    EXPECT_TRUE(log.Contains("[InMobi] Initializing Consent form"));
    // Read before any frame has run, so the 0 comes from the start itself and not from an answer.
    EXPECT_EQ(StoredState(), 0) << "the first flow writes 0";
    EXPECT_TRUE(reports.empty()) << "never inside the call";
    RunFrames(1);
    EXPECT_TRUE(reports.empty()) << "the platform takes its latency in real time";
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }, 120));
    // Compares the whole list, so a second report would fail as well as a wrong one.
    EXPECT_EQ(reports, (std::vector<Report>{{true, kLoaded}}));
}

// The outcome of one consent flow per script of the platform stand-in.
TEST_F(PrivacyConsentTest, OutcomesFollowThePlatformsScripts) {
    // State, consent and requirement are separate columns because they do not move together. When
    // the GDPR applies and no answer comes, the form loads and is required, yet the stored state
    // is 0 and consent is false.
    struct Case {
        const char* name;
        const char* consent;              // the stand-in's config
        std::optional<int> storedBefore;  // "ConsentState" from an earlier run
        std::vector<Report> reports;
        std::optional<int> storedAfter;
        bool consentGiven;
        bool required;
        std::string tcf;
        const char* logged;  // a line the flow writes, if any
    };
    const std::string reject = "CQRejectsEveryPurpose.AA";
    // Where the GDPR does not apply, a successful load is enough for state 1; where it applies, an
    // answer must arrive or a 1 must be stored from before. The kind of answer does not matter to
    // the state, not even a rejecting one. The consent string is filled only by an IAB answer, so
    // the additional, CCPA and non-IAB rows expect it empty.
    const Case cases[] = {
        {"GDPR does not apply", "{}", {}, {{true, kLoaded}}, 1, true, false, "", nullptr},
        {"GDPR applies, the default answer",
         R"({"gdprApplies": true})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         sdk::consent::kAcceptAllTcString,
         "[InMobi] Consent form received IAB Vendor consent: CQStandInAcceptAllPurposes.AA"},
        {"an answer that rejects every purpose still records consent",
         R"({"scripts": {"gdpr": [true], "answer": [{"answer": "iab",
             "tcString": "CQRejectsEveryPurpose.AA"}]}})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         reject,
         nullptr},
        {"additional consent",
         R"({"gdprApplies": true, "scripts": {"answer": [
             {"answer": "additional", "text": "2~1.35.41~dv.33"}]}})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         "",
         "[InMobi] Consent form received additional consent: 2~1.35.41~dv.33"},
        {"CCPA consent",
         R"({"gdprApplies": true, "scripts": {"answer": [
             {"answer": "ccpa", "text": "1YYN"}]}})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         "",
         "[InMobi] Consent form received CCPA consent: 1YYN"},
        {"non-IAB vendor consent",
         R"({"gdprApplies": true, "scripts": {"answer": [
             {"answer": "nonIab"}]}})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         "",
         "[InMobi] Consent form received Non IAB Vendor consent: True"},
        {"non-IAB flag written False",
         R"({"gdprApplies": true, "scripts": {"answer": [
             {"answer": "nonIab", "gdprApplies": false}]}})",
         {},
         {{true, kLoaded}},
         1,
         true,
         true,
         "",
         "[InMobi] Consent form received Non IAB Vendor consent: False"},
        {"GDPR applies and no answer yet: success, but no consent",
         R"({"gdprApplies": true,
             "scripts": {"answer": ["none"]}})",
         {},
         {{true, kLoaded}},
         0,
         false,
         true,
         "",
         nullptr},
        {"consent from an earlier run holds though the GDPR applies",
         R"({"gdprApplies": true, "scripts": {"answer": ["none"]}})",
         1,
         {{true, kLoaded}},
         1,
         true,
         true,
         "",
         nullptr},
        {"two load errors, then the form loads",
         R"({"scripts": {"load": [{"error": "offline"}, {"error": "timeout"}, "load"]}})",
         {},
         {{false, Failed("offline")}, {false, Failed("timeout")}, {true, kLoaded}},
         1,
         true,
         false,
         "",
         nullptr},
        {"a load error and nothing after it",
         R"({"scripts": {"load": [{"error": "offline"}, "none"]}})",
         {},
         {{false, Failed("offline")}},
         0,
         false,
         false,
         "",
         nullptr},
        {"a configured start failure",
         R"({"failures": {"start": {"code": 3, "message": "no network"}}})",
         {},
         {{false, Failed("no network")}},
         0,
         false,
         false,
         "",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the rows, so what the row before left is removed. A 1 still
        // stored would otherwise pass for consent from an earlier run and hide a row that expects
        // 0.
        Prefs::DeleteAll();
        reports.clear();
        log.Clear();
        Configure(c.consent);
        // Set after the wipe and before the start, because the flow writes its 0 only when no
        // state is stored.
        if (c.storedBefore) Prefs::SetInt("ConsentState", *c.storedBefore);
        // The same component is started again for each row, so the accessors below must answer
        // from the newest flow.
        Start();
        // Long enough for two failed loads and a third that succeeds. Rows that expect a single
        // report or a state of 0 need the wait too, to show that nothing more arrives.
        RunFor(2.0);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(StoredState(), c.storedAfter);
        EXPECT_EQ(tidewell->GetConsentState(), c.consentGiven);
        EXPECT_EQ(tidewell->IsConsentRequired(), c.required);
        EXPECT_EQ(tidewell->GetTCFConsentString(), c.tcf);
        // A null here means that the row makes no demand on the log, not that the log must be
        // empty.
        if (c.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logged));
        }
    }
}

TEST_F(PrivacyConsentTest, APublisherCodeOfAnotherLengthGivesALoadErrorThatDoesNotNameIt) {
    // Eight and sixteen characters: one code is far too short, the other just one character over.
    for (const char* code : {"zq-short", "zqSkyrunner-01ab"}) {
        reports.clear();
        TWSettings::SetConsentPublisherCode(std::string(code));
        Start();
        RunFor(1.0);
        // Stops the test before reports[0] is read from an empty list.
        ASSERT_EQ(reports.size(), 1u) << code;
        EXPECT_FALSE(reports[0].first);
        // Only the start of the message is fixed, so the reason may be worded freely as long as
        // the next check does not find the code in it.
        EXPECT_EQ(reports[0].second.rfind(Failed(""), 0), 0u) << reports[0].second;
        EXPECT_EQ(reports[0].second.find(code), std::string::npos);
        EXPECT_EQ(StoredState(), 0);
    }
}

TEST_F(PrivacyConsentTest, AnswersOnAForcedShowAndFromAFormThatWaits) {
    // The answers are used in order: the first is held back until a forced show, the second opens
    // a form that waits for a button.
    Configure(R"({"gdprApplies": true, "scripts": {"answer": [
        {"answer": "ccpa", "text": "1YNY", "on": "forcedShow"}, "wait"]}})");
    Start();
    RunFor(1.0);
    EXPECT_FALSE(tidewell->GetConsentState()) << "the answer waits for the forced show";

    // The start has already shown its form without an answer; this show is what releases the CCPA
    // text, again only after some time.
    tidewell->ShowConsentDialogue();
    EXPECT_EQ(Platform::Current().forcedShows(), 1);
    EXPECT_FALSE(tidewell->GetConsentState()) << "never inside the call";
    RunFor(1.0);
    EXPECT_TRUE(tidewell->GetConsentState());
    EXPECT_TRUE(log.Contains("[InMobi] Consent form received CCPA consent: 1YNY"));

    // The next show opens a form that waits for a person; its "Reject all" still records consent
    // and gives the rejecting string.
    tidewell->ShowConsentDialogue();
    RunFor(1.0);
    auto& forms = engine::ModalForms::current();
    // Guards the front() calls below, which need an open form.
    ASSERT_EQ(forms.open().size(), 1u);
    EXPECT_TRUE(Platform::Current().FormWaiting());
    ASSERT_EQ(forms.open().front().buttons.size(), 2u);
    EXPECT_EQ(forms.open().front().buttons[0].text, "Reject all");
    // The CCPA answer has already recorded consent. Without the key, the 1 expected below can come
    // only from this press. The check reads the stored value because GetConsentState would also be
    // true for an absent key.
    Prefs::DeleteKey("ConsentState");
    // Index 0 is the button whose text was just checked.
    ASSERT_TRUE(forms.Press(0));
    EXPECT_TRUE(forms.open().empty());
    // The press closes the form at once, but its outcome is looked for only after further frames.
    RunFrames(2);
    EXPECT_EQ(StoredState(), 1);
    EXPECT_EQ(tidewell->GetTCFConsentString(), sdk::consent::kRejectAllTcString);
    // Counts the two explicit shows; the form opened by the start is not a forced one.
    EXPECT_EQ(Platform::Current().forcedShows(), 2);
}

TEST_F(PrivacyConsentTest, AccessorsBeforeTheFacadeAndTheConsentStateKey) {
    // No facade yet: nothing is shown, and the answers are false, none and false.
    tidewell->ShowConsentDialogue();
    EXPECT_EQ(Platform::Current().forcedShows(), 0);
    EXPECT_FALSE(tidewell->IsConsentRequired());
    // Without a facade there is no string at all; with one and no IAB answer the same call gives
    // an empty string, as checked further down.
    EXPECT_EQ(tidewell->GetTCFConsentString(), std::nullopt);
    EXPECT_FALSE(tidewell->GetConsentState());

    // With the facade, an absent key reads as consent given, and 0 over a stored 1 is never
    // written.
    Configure(R"({"scripts": {"load": ["none"]}})");
    Prefs::SetInt("ConsentState", 1);
    // The script never loads the form, so no answer can change the key, and the values read below
    // are those this test puts there.
    Start();
    EXPECT_EQ(StoredState(), 1);
    EXPECT_EQ(tidewell->GetTCFConsentString(), "") << "no IAB answer yet: the empty text";
    Prefs::DeleteKey("ConsentState");
    EXPECT_TRUE(tidewell->GetConsentState());
    // A stored 2 reads as no consent, so a present value is not enough, while an absent key has
    // just read as consent.
    Prefs::SetInt("ConsentState", 2);
    EXPECT_FALSE(tidewell->GetConsentState());
}

// The script fails once and then loads, and a forced show follows, so the lines logged on the
// error, success and show paths are all searched.
TEST_F(PrivacyConsentTest, NoLogLineHoldsThePublisherCode) {
    Configure(R"({"gdprApplies": true, "scripts": {"load": [{"error": "offline"}, "load"]}})");
    Start();
    RunFor(2.0);
    tidewell->ShowConsentDialogue();
    RunFor(1.0);
    // Saved first, so that anything the preferences write under dataDir is part of the file scan.
    Prefs::Save();
    const std::string code = *TWSettings::ConsentPublisherCode();
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(code), std::string::npos);
    // The first entry is the start, the call that hands the code to the platform, so its
    // journalled arguments are where the code could most easily appear.
    EXPECT_EQ(Platform::Current().journal().Entries().front().args.dump().find(code),
              std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        // The walk also yields directories, which have no text to read.
        if (!entry.is_regular_file()) continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        EXPECT_EQ(text.str().find(code), std::string::npos) << entry.path();
    }
}

using AppTrackingTest = WorldTest;

TEST_F(AppTrackingTest, AnswersInsideTheCallOnAndroidAndStoresNothing) {
    auto* go = engine::GameObject::Create("Tidewell");
    auto* tracking = go->AddComponent<TW_AppTracking>();
    std::vector<std::pair<int, std::string>> answers;
    tracking->Initialize([&](int v, std::string m) { answers.emplace_back(v, std::move(m)); });
    // No frame runs between the call and this comparison, so the answer must have come from inside
    // Initialize. Its -1 lies outside the 0 to 3 reported for real statuses in the next test.
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{
                           {-1, "AppTracking behavior is not needed for Android platform."}}));
    EXPECT_FALSE(Prefs::HasKey("app_tracking"));
    tracking->Initialize(nullptr);  // no callback: nothing happens
}

TEST_F(AppTrackingTest, AuthorizationAnswersAreStoredAsReceivedAndReportedThroughTheTable) {
    auto* tracking = engine::GameObject::Create("Tidewell")->AddComponent<TW_AppTracking>();
    std::vector<std::pair<int, std::string>> answers;
    tracking->Initialize([&](int v, std::string m) { answers.emplace_back(v, std::move(m)); });

    TW_AppTrackingProbe::Ask(*tracking);
    // The fallback of -9 is no status, so an absent key cannot be mistaken for a stored 0.
    EXPECT_EQ(Prefs::GetInt("app_tracking", -9), 0) << "the request writes 0 when absent";
    // Prefs keeps the received number, while the callback gets a translated one in which 1 and 3
    // change places: a received 3 is stored as 3 and reported as 1.
    const struct {
        int received, reported;
        const char* message;
    } table[] = {
        {0, 0, "AppTracking authorization not determined."},
        {1, 3, "AppTracking authorization restricted."},
        {2, 2, "AppTracking authorization denied."},
        {3, 1, "AppTracking authorization authorized."},
    };
    for (const auto& row : table) {
        // Also drops the answer that Initialize gave at once, which would otherwise come first in
        // the first row's list.
        answers.clear();
        TW_AppTrackingProbe::Received(*tracking, row.received);
        EXPECT_EQ(Prefs::GetInt("app_tracking", -9), row.received);
        EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{{row.reported, row.message}}));
    }
    // The last row of the table left 3 in the key, and the checks from here on rely on it.
    TW_AppTrackingProbe::Ask(*tracking);
    EXPECT_EQ(Prefs::GetInt("app_tracking", -9), 3) << "the request keeps a stored status";
    // The values just outside the table's 0 to 3: neither is reported, and neither replaces the
    // stored 3.
    for (int other : {-1, 4}) {
        answers.clear();
        TW_AppTrackingProbe::Received(*tracking, other);
        EXPECT_TRUE(answers.empty()) << other;
        EXPECT_EQ(Prefs::GetInt("app_tracking", -9), 3) << other;
    }
}

}  // namespace
