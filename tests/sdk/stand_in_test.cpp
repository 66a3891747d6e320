#include "sdk/stand_in.h"

#include "sdk/ad_stand_in.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_world.h"

using engine::LogLevel;
using sdk::StandInConfig;

namespace {

class StandInTest : public WorldTest {
  protected:
    StandInConfig& config = StandInConfig::Get();
};

}  // namespace

TEST_F(StandInTest, DamagedConfigIsRefusedWithOneErrorNamingTheFileAndDefaultsStay) {
    // This latency is the mark to look for later: if a refused text had replaced or cleared the
    // configuration, 0.5 would be gone.
    ASSERT_TRUE(config.LoadText(R"({"mediation": {"latency": 0.5}})", "good.json"));
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"bad.json", "{\"mediation\": ", "'bad.json' is not valid JSON"},
        {"list.json", "[1, 2]", "'list.json' is not a JSON object"},
    };
    for (const auto& c : cases) {
        // Clearing in each round makes the count of 1 belong to this case alone.
        log.Clear();
        EXPECT_FALSE(config.LoadText(c.text, c.name));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << c.name;
        // The earlier config still holds.
        EXPECT_DOUBLE_EQ(config.Latency("mediation", "load"), 0.5) << c.name;
    }
    log.Clear();
    EXPECT_FALSE(config.LoadFile((dataDir / "absent.json").string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("absent.json"));
}

TEST_F(StandInTest, ConfigFromAFileGivesLatenciesFillFailuresAndScriptsInOrder) {
    const auto path = dataDir / "stand-ins.json";
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before LoadFile reads it.
    std::ofstream(path) << R"({
        "seed": 42,
        "mediation": {
            "latency": 0.3,
            "latencies": {"show": 2.0},
            "fillRate": 1.7,
            "failures": {"start": {"code": 508, "message": "no key"}},
            "scripts": {"interstitial": [{"fill": false}, {"fill": true}]}
        }
    })";
    ASSERT_TRUE(config.LoadFile(path.string()));
    EXPECT_EQ(config.Seed(), 42u);
    // An operation's own entry in "latencies" comes first, then the service's "latency", then the
    // built-in default: show gets 2.0, load gets 0.3, and consent, which has no section, gets
    // kDefaultLatency.
    EXPECT_DOUBLE_EQ(config.Latency("mediation", "show"), 2.0);
    EXPECT_DOUBLE_EQ(config.Latency("mediation", "load"), 0.3);
    EXPECT_DOUBLE_EQ(config.Latency("consent", "load"), sdk::kDefaultLatency);
    // The configured 1.7 is cut to 1.0, the same rate that a service without a section gets.
    EXPECT_DOUBLE_EQ(config.FillRate("mediation"), 1.0);  // clamped
    EXPECT_DOUBLE_EQ(config.FillRate("adNetwork"), 1.0);

    const auto failure = config.FailureOf("mediation", "start");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 508);
    EXPECT_EQ(failure->message, "no key");
    EXPECT_FALSE(config.FailureOf("mediation", "load"));

    // Each call uses up one entry, so the two calls give "fill" false and then true, and a third
    // finds nothing.
    auto first = config.NextScripted("mediation", "interstitial");
    auto second = config.NextScripted("mediation", "interstitial");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE((*first)["fill"].get<bool>());
    EXPECT_TRUE((*second)["fill"].get<bool>());
    EXPECT_FALSE(config.NextScripted("mediation", "interstitial"));  // used up: defaults again
    EXPECT_FALSE(config.NextScripted("mediation", "rewarded"));
}

TEST_F(StandInTest, SeedRepeatsTheSameOutcomes) {
    auto draw = [&] {
        std::vector<bool> rolls;
        // With 64 rolls at even odds, two unrelated sequences have practically no chance of being
        // equal, so the comparisons below do tell seeds apart.
        for (int i = 0; i < 64; ++i) rolls.push_back(config.Roll(0.5));
        return rolls;
    };
    config.SetSeed(7);
    const auto a = draw();
    // Setting the same seed starts the sequence again instead of continuing it.
    config.SetSeed(7);
    EXPECT_EQ(draw(), a);
    config.SetSeed(8);
    EXPECT_NE(draw(), a);
    // The ends of the range are certain: 1.0 gives true and 0.0 gives false.
    EXPECT_TRUE(config.Roll(1.0));
    EXPECT_FALSE(config.Roll(0.0));
}

TEST_F(StandInTest, OutcomesArriveThroughTheFrameLoopAfterRealTimeInOrderOfDue) {
    std::vector<std::string> got;
    // The game's time scale does not stretch a stand-in's latency.
    engine::Time::SetTimeScale(0.01f);
    // Asked in the order late, now, early, so an arrival in order of due time cannot be mistaken
    // for the order of asking. The callbacks write to a local list, and all of them have run
    // before it goes out of scope.
    sdk::Deliver(0.5, [&] { got.push_back("late"); });
    sdk::Deliver(0.0, [&] { got.push_back("now"); });
    sdk::Deliver(0.2, [&] {
        got.push_back("early");
        // Asked from inside an outcome: waits for a later frame.
        sdk::Deliver(0.0, [&] { got.push_back("chained"); });
    });
    EXPECT_TRUE(got.empty());  // never inside the call that asked
    RunFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"now"}));
    // 0.2 seconds bring "early" but not yet "late" at 0.5. "chained" has no latency of its own,
    // yet it stays out of the frame that ran "early" and comes with the next one.
    RunFor(0.2);
    EXPECT_EQ(got, (std::vector<std::string>{"now", "early"}));
    RunFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"now", "early", "chained"}));
    RunFor(0.3);
    EXPECT_EQ(got, (std::vector<std::string>{"now", "early", "chained", "late"}));
}

TEST_F(StandInTest, OutcomeOfADestroyedOwnerIsDroppedAndAThrowingOneIsReported) {
    engine::GameObject* go = world().CreateObject("Listener");
    int calls = 0;
    // The third argument ties the callback to its owner, which is destroyed before the next frame
    // can run it.
    sdk::Deliver(
        0.0, [&] { ++calls; }, go);
    // The thrown value is an int and not a std::exception, so a handler for standard exceptions
    // alone would miss it.
    sdk::Deliver(0.0, [] { throw 42; });
    sdk::Deliver(0.0, [&] { ++calls; });
    engine::Destroy(go);
    RunFrames(2);
    // Only the last callback counts: the first lost its owner, and the throw in the second does
    // not keep the third from running.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stand-in callback"));
}

TEST(StandInJournal, KeepsCallsInOrderWithTheirArguments) {
    sdk::Journal journal;
    journal.Record("Start", {{"key", "abc"}});
    journal.Record("Load");
    journal.Record("Load");
    // Repeated calls are kept as separate entries and not merged, which is what lets Count give 2
    // for "Load".
    EXPECT_EQ(journal.Calls(), (std::vector<std::string>{"Start", "Load", "Load"}));
    EXPECT_EQ(journal.Count("Load"), 2u);
    EXPECT_EQ(journal.Entries()[0].args["key"], "abc");
    journal.Clear();
    EXPECT_TRUE(journal.Entries().empty());
}

// A member of another type in a failure or a script takes its default with a Warning naming
// the field and the default; the entry's other members still count, nothing throws.
TEST_F(StandInTest, AMistypedMemberTakesItsDefaultAndTheRestCounts) {
    ASSERT_TRUE(config.LoadText(R"({
        "consent": {"failures": {"start": {"code": "nope", "message": "no consent"}}},
        "mediation": {"failures": {"start": {"code": 508, "message": 7}},
                      "scripts": {"interstitial": [{"fill": false, "code": 1.5}]}},
        "adNetwork": {"failures": {"show": {"code": 99999999999, "message": ["x"]}},
                      "scripts": {"rewarded": [{"fail": "yes", "code": 3}]}}
    })",
                                "mistyped.json"));
    struct Case {
        const char* service;
        const char* op;
        sdk::Failure expected;
        // The piece of text that the Warning must contain.
        const char* says;
    };
    // Each row has something wrong in one or both members. 99999999999 is beyond a 32-bit integer
    // and is treated like a value that is no whole number, so the code becomes 0; the list given
    // as a message becomes empty text.
    const Case cases[] = {
        {"consent",
         "start",
         {0, "no consent"},
         "'consent.failures.start.code' is not a whole number; it takes its default 0"},
        {"mediation",
         "start",
         {508, ""},
         "'mediation.failures.start.message' is not text; it takes its default \"\""},
        {"adNetwork", "show", {0, ""}, "'adNetwork.failures.show.code' is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        log.Clear();
        const auto failure = config.FailureOf(c.service, c.op);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code, c.expected.code);
        EXPECT_EQ(failure->message, c.expected.message);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.says));
    }
    log.Clear();
    // The scripted "fill": false still decides the outcome, while the code 1.5 is not whole and
    // gives way to the default 509.
    const auto noFill = sdk::DecideLoad("mediation", "interstitial", "load");
    EXPECT_FALSE(noFill.filled);
    EXPECT_EQ(noFill.failure.code, 509);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'mediation.scripts.interstitial.code'"));
    log.Clear();
    // "yes" is not a boolean, so "fail" counts as false and no failure results, whatever code
    // stands beside it.
    EXPECT_FALSE(sdk::DecideShowFailure("adNetwork", "rewarded"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "'adNetwork.scripts.rewarded.fail' is not true or false; it takes its default false"));
}
