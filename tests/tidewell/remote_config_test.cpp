/*
 * Checks how backend text becomes a record of five timings, and that the component hands out one
 * lasting record. FromBackendText gives nothing for blank or null text; for other text it gives a
 * full record, in which a bad value falls back to its default and logs a warning. ExpectTimings
 * compares the five values for both kinds of test.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "shared/shared_utils.h"
#include "test_world.h"
#include "tidewell/core/remote/tw_remote_config.h"

using engine::LogLevel;

namespace {

using RemoteConfigTest = WorldTest;

// Rows fill these fields by position: {3, 25, 30, 150, 180} sets counter, interval, increment,
// ceiling and idle. Reordering them would change the meaning of each row.
struct Timings {
    int counter;
    float interval, increment, ceiling, idle;
};

void ExpectTimings(const RemoteData& d, const Timings& t) {
    EXPECT_EQ(d.premiumPackShowCounter, t.counter);
    EXPECT_FLOAT_EQ(d.GameplayAdInterval, t.interval);
    EXPECT_FLOAT_EQ(d.adTimeIncrement, t.increment);
    EXPECT_FLOAT_EQ(d.maxAdTimeThreshold, t.ceiling);
    EXPECT_FLOAT_EQ(d.idleThreshold, t.idle);
}

constexpr Timings kDefaults{3, 40, 30, 150, 180};

}  // namespace

TEST_F(RemoteConfigTest, DataStartsWithDefaultsAndKeepsTheSameRecord) {
    auto* remote = engine::GameObject::Create("Tidewell")->AddComponent<TW_RemoteConfig>();
    EXPECT_FALSE(remote->HasData());
    RemoteData& first = remote->Data();
    ExpectTimings(first, kDefaults);
    first.GameplayAdInterval = 12;
    // The same address, so the 12 written through the first reference is what later reads see.
    EXPECT_EQ(&remote->Data(), &first);
    EXPECT_FLOAT_EQ(remote->Data().GameplayAdInterval, 12);

    // The old reference is not used after this, since its record may be gone.
    remote->SetData(std::nullopt);  // handing over nothing: defaults again on the next read
    EXPECT_FALSE(remote->HasData());
    ExpectTimings(remote->Data(), kDefaults);
    EXPECT_EQ(TW_RemoteConfig::Instance(), remote);
}

TEST_F(RemoteConfigTest, BackendTextsThatGiveARecord) {
    struct Case {
        const char* text;
        Timings expected;
        int warnings;
    };
    // Names match regardless of letter case, and unknown ones pass without a warning. Zero is
    // accepted for the increment, ceiling and idle values but is out of range for
    // GameplayAdInterval. Warnings count bad values, so four negatives give 4, while a text that
    // is no object gives 1.
    const std::vector<Case> cases = {
        {R"({"GameplayAdInterval": 25})", {3, 25, 30, 150, 180}, 0},
        {R"({"gameplayadinterval": 25, "ADTIMEINCREMENT": 10, "unknown": true})",
         {3, 25, 10, 150, 180},
         0},
        {"{}", kDefaults, 0},
        {R"({"premiumPackShowCounter": 5, "GameplayAdInterval": 12.5, "adTimeIncrement": 0,
             "maxAdTimeThreshold": 0, "idleThreshold": 0})",
         {5, 12.5f, 0, 0, 0},
         0},
        // Out of range: that value keeps its default, the others are taken.
        {R"({"GameplayAdInterval": 0, "adTimeIncrement": 7})", {3, 40, 7, 150, 180}, 1},
        {R"({"GameplayAdInterval": -5})", kDefaults, 1},
        {R"({"premiumPackShowCounter": -1, "adTimeIncrement": -1, "maxAdTimeThreshold": -1,
             "idleThreshold": -0.5})",
         kDefaults, 4},
        {R"({"GameplayAdInterval": 1e300})", kDefaults, 1},
        {R"({"GameplayAdInterval": "soon", "idleThreshold": 60})", {3, 40, 30, 150, 60}, 1},
        // Not a JSON object at all: the defaults.
        {"{not json", kDefaults, 1},
        {"[1, 2]", kDefaults, 1},
        {"42", kDefaults, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The warning count must belong to this text alone.
        log.Clear();
        std::optional<RemoteData> d = RemoteData::FromBackendText(c.text);
        ASSERT_TRUE(d.has_value());
        ExpectTimings(*d, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(RemoteConfigTest, EmptyOrNullTextGivesNothing) {
    for (const char* text : {"", "   \n", "null", " null "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RemoteData::FromBackendText(text).has_value());
    }
    // The log is not cleared between the texts, so this covers all four: having nothing to read is
    // no cause for a warning, unlike broken text.
    EXPECT_TRUE(log.Lines().empty());
}
