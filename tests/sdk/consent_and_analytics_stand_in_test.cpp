#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "sdk/analytics_service.h"
#include "sdk/analytics_settings.h"
#include "sdk/consent_platform.h"
#include "sdk/stand_in.h"
#include "test_world.h"

using engine::LogLevel;
namespace ga = sdk::analytics;
using sdk::consent::Platform;

namespace {

class ConsentStandInTest : public WorldTest {
  protected:
    ConsentStandInTest() {
        // Each handler turns its outcome into one string, so a test can compare order and content
        // in a single check.
        platform.CMPDidLoad.Add([this](bool gdpr) { seen.push_back(gdpr ? "load gdpr" : "load"); });
        platform.CMPDidError.Add([this](const std::string& e) { seen.push_back("error " + e); });
        platform.CMPDidReceiveIABVendorConsent.Add([this](const sdk::consent::IABVendorConsent& c) {
            seen.push_back("iab " + c.tcString);
        });
    }
    void Configure(const char* consent) {
        // The argument becomes the value of the "consent" member, so a test writes only that
        // service's section.
        ASSERT_TRUE(sdk::StandInConfig::Get().LoadText(
            std::string("{\"consent\": ") + consent + "}", "test config"));
    }

    Platform& platform = Platform::Current();
    std::vector<std::string> seen;
    const std::string code = "zqTestAccount-1";
};

TEST_F(ConsentStandInTest, OutcomesComeOnTheirLatencyAndForcedShowsAreCounted) {
    Configure(R"({"latencies": {"start": 0.5, "answer": 1.0}, "gdprApplies": true})");
    platform.StartChoice(code, {}, false);
    EXPECT_TRUE(seen.empty());
    // 0.45 stays short of the 0.5 start latency, and the further 0.1 passes it. The answer then
    // has its own latency of 1.0, counted from the load.
    RunFor(0.45);
    EXPECT_TRUE(seen.empty()) << "before its latency";
    RunFor(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"load gdpr"}));
    RunFor(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "load gdpr", std::string("iab ") + sdk::consent::kAcceptAllTcString}));
    // The time scale of a paused game does not stretch it.
    engine::Time::SetTimeScale(0.0001f);
    platform.ForceDisplayUI();
    platform.ForceDisplayUI();
    RunFor(1.1);
    EXPECT_EQ(platform.forcedShows(), 2);
    // Two outcomes were there before, and each of the two forced shows adds its answer, although
    // game time hardly moves.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(platform.journal().Count("ForceDisplayUI"), 2u);
}

TEST_F(ConsentStandInTest, DamagedScriptEntriesNeverThrowIntoTheCaller) {
    Configure(R"({"scripts": {"load": [{"error": 5}, "load"], "gdpr": ["yes"],
                  "answer": [42, {"answer": "iab", "tcString": 7}, {"answer": "maybe"}]},
                  "gdprApplies": true})");
    platform.StartChoice(code, {}, false);
    RunFor(1.0);
    // The error text is empty because 5 is not text; the damaged entry still produces its outcome.
    EXPECT_EQ(seen, (std::vector<std::string>{"error ", "load gdpr"}))
        << "a flag of the wrong kind falls back to \"gdprApplies\"";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "neither an object"));
    platform.ForceDisplayUI();
    platform.ForceDisplayUI();
    RunFor(1.0);
    // Damaged or unknown answers do not leave the form without a result: the last outcome is still
    // a consent with the accept-all string.
    EXPECT_EQ(seen.back(), std::string("iab ") + sdk::consent::kAcceptAllTcString);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown answer \"maybe\""));
}

class AnalyticsStandInTest : public WorldTest {
  protected:
    AnalyticsStandInTest() {
        auto& s = ga::Settings::Get();
        // The settings are shared between tests, so they are emptied before the one platform is
        // placed at position 0, ahead of any Initialize(0).
        s.Reset();
        s.AddPlatform(ga::TargetPlatform::Android);
        s.UpdateGameKey(0, "game");
        s.UpdateSecretKey(0, "secret");
    }
    ga::Service& service = ga::Service::Current();
};

TEST_F(AnalyticsStandInTest, EventsBeforeTheStartAreDroppedWithOneWarning) {
    service.NewDesignEvent("early");
    service.NewDesignEvent("early_too");
    // Both early events are lost but only the first is reported, so a game that sends many does
    // not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    service.Initialize(0);
    service.NewDesignEvent("late");
    ASSERT_EQ(service.Events().size(), 1u);
    EXPECT_EQ(service.Events()[0].names, (std::vector<std::string>{"late"}));
}

TEST_F(AnalyticsStandInTest, TheEventsFileReadsBackWhateverTheNamesAndSurvivesATornLine) {
    service.Initialize(0);
    service.NewDesignEvent("caf\xc3\xa9");
    // The byte 0xFF cannot occur in UTF-8. It reads back as EF BF BD, the encoding of the
    // replacement character U+FFFD.
    service.NewDesignEvent("bad\xff");  // not UTF-8: replaced, never an exception
    service.NewProgressionEvent(ga::ProgressionStatus::Complete, "level", "3");
    const std::string path = ga::Service::EventsFilePath();
    {
        // Half a record without a line end, like a write cut short. Closing the stream at the end
        // of the block puts it on disk before the reader opens the file.
        std::ofstream torn(path, std::ios::app);
        torn << "{\"kind\":\"design\",\"na";
    }
    auto events = ga::Service::ReadEventsFile(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].names[0], "caf\xc3\xa9");
    EXPECT_EQ(events[1].names[0], "bad\xef\xbf\xbd");
    EXPECT_EQ(events[2].names, (std::vector<std::string>{"Complete", "level", "3"}));

    // Writing goes on after the torn line; the reader skips it and reads the new one.
    service.NewAdEvent(ga::AdAction::Show, ga::AdType::Video, "ZelvikAd", "Sky Hopper");
    events = ga::Service::ReadEventsFile(path);
    // The new event must not be glued to the torn piece, or both would be lost and the count would
    // stay at 3.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].kind, "ad");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
