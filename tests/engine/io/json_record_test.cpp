/*
 * Runs records declared with SKY_JSON_FIELDS through one writer and two readers and compares the
 * exact texts, values and messages. Json::Read is strict: a single bad field fails the whole read
 * and the record keeps its old contents. Json::ReadBackend is lenient: it matches keys in any
 * case, skips a value it cannot use with a warning, and fails only when the text as a whole is not
 * a JSON object. Several tests start from SampleProject and change their own copy, so the expected
 * texts and field paths depend on its contents. The asset tests at the end reach the strict reader
 * through Resources::Load.
 */
#include "engine/io/json_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "test_world.h"

namespace {

// The underlying number is what goes into JSON: Rewarded is written as 2, and the text "Banner" is
// refused on reading. Renumbering changes the expected texts below.
enum class AdKind : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

// Has to stay an aggregate with this member order, because SampleProject fills it with braces such
// as {"net", 0.25f, 1500}.
struct AdConfig {
    std::string network;
    float weight = 1.0f;
    std::optional<int> timeoutMs;
    SKY_JSON_FIELDS(AdConfig, network, weight, timeoutMs)
    bool operator==(const AdConfig&) const = default;
};

struct Placement {
    std::string id;
    AdKind kind = AdKind::Banner;
    bool enabled = true;
    // Absent and empty are different states for note and tags: nullopt is written as null, an
    // empty list as []. The plain configs list has no absent state.
    std::optional<std::string> note;
    std::vector<AdConfig> configs;
    std::optional<std::vector<int>> tags;
    SKY_JSON_FIELDS(Placement, id, kind, enabled, note, configs, tags)
    bool operator==(const Placement&) const = default;
};

struct Project {
    std::string name;
    int64_t version = 0;
    // Narrow on purpose of the range cases: 255 is the largest value it holds, so 256, 300 and -1
    // must be reported instead of wrapping.
    uint8_t level = 0;
    double ratio = 0;
    std::optional<Placement> main;
    std::vector<Placement> placements;
    SKY_JSON_FIELDS(Project, name, version, level, ratio, main, placements)
    bool operator==(const Project&) const = default;
};

// A key that is not a C++ name, declared by hand.
struct Renamed {
    int value = 0;
    // Pairs a JSON key with a member pointer, so the key need not be spelled like the member.
    static constexpr auto Fields() {
        return std::tuple{engine::Field("the-value", &Renamed::value)};
    }
};

struct Numbers {
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    uint8_t u8 = 0;
    // Optional elements let a null hold its place in the list; a plain vector of int has no way to
    // store it.
    std::vector<std::optional<int>> slots;
    // Must stay the last field: the float test looks for the number followed directly by the
    // closing brace of the object.
    float f = 0;
    SKY_JSON_FIELDS(Numbers, i32, i64, u64, u8, slots, f)
};

// Leaves main absent and makes the second placement all defaults, so both null and default output
// get covered. The fractions 0.25 and 0.5 are exact in binary, which keeps equality checks free of
// rounding.
Project SampleProject() {
    Project p;
    p.name = "Sky";
    p.version = 7;
    p.level = 3;
    p.ratio = 0.5;
    Placement a;
    a.id = "menu";
    a.kind = AdKind::Rewarded;
    a.configs = {{"net", 0.25f, 1500}, {"other", 1.0f, std::nullopt}};
    p.placements = {a, Placement{}};
    return p;
}

TEST(JsonRecordTest, WriterEmitsEveryMemberInDeclarationOrderWithAbsentAsNull) {
    EXPECT_EQ(engine::Json::Write(SampleProject()),
              R"({"name":"Sky","version":7,"level":3,"ratio":0.5,"main":null,"placements":[)"
              R"({"id":"menu","kind":2,"enabled":true,"note":null,"configs":[)"
              R"({"network":"net","weight":0.25,"timeoutMs":1500},)"
              R"({"network":"other","weight":1.0,"timeoutMs":null}],"tags":null},)"
              R"({"id":"","kind":0,"enabled":true,"note":null,"configs":[],"tags":null}]})");
    EXPECT_EQ(engine::Json::Write(AdConfig{"n", 2.0f, 5}, engine::JsonStyle::Indented),
              "{\n  \"network\": \"n\",\n  \"weight\": 2.0,\n  \"timeoutMs\": 5\n}");
    EXPECT_EQ(engine::Json::Write(Renamed{4}), R"({"the-value":4})");
}

TEST(JsonRecordTest, FloatsUseTheShortestTextThatReadsBackTheSameFloat) {
    // The digits are chosen for float, not for double: 0.1f widened to double would print as
    // 0.10000000149011612. A whole value keeps its ".0", and 1e-45f is the smallest subnormal, for
    // which one digit is enough.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {-2.5f, "-2.5"},
        {FLT_MAX, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {FLT_MIN, "1.1754944e-38"},
    };
    for (const auto& [value, text] : cases) {
        Numbers n;
        n.f = value;
        const std::string out = engine::Json::Write(n);
        // The closing brace in the search text rules out a match on a mere prefix, such as 0.1
        // inside 0.10000000149011612.
        EXPECT_NE(out.find(std::string("\"f\":") + text + "}"), std::string::npos) << out;
        Numbers back;
        ASSERT_TRUE(engine::Json::Read(out, back)) << out;
        EXPECT_EQ(back.f, value) << text;
    }
}

TEST(JsonRecordTest, RoundTripKeepsNestedRecordsTextsAndAbsentVersusEmpty) {
    Project p = SampleProject();
    p.main = Placement{};
    // The NUL is added as a char because a C string literal would be cut off at it; the round trip
    // has to carry it in the middle of the text.
    p.main->note = std::string("quote \" backslash \\ tab \t nul ") + '\0' + " end";
    p.main->tags = std::vector<int>{};  // present but empty
    p.placements[0].note = "Grüße, 日本語, emoji 🚀, control \x01";
    p.placements[0].tags = std::vector<int>{1, -2};
    for (auto style : {engine::JsonStyle::Compact, engine::JsonStyle::Indented}) {
        const std::string text = engine::Json::Write(p, style);
        Project back;
        ASSERT_TRUE(engine::Json::Read(text, back)) << text;
        EXPECT_EQ(back, p);
        ASSERT_TRUE(back.main->tags.has_value());
        EXPECT_TRUE(back.main->tags->empty());
        // These tags were never set, so they travel as null and must come back absent, unlike the
        // empty list in main.
        EXPECT_FALSE(back.placements[1].tags.has_value());
    }
}

TEST(JsonRecordTest, InvalidUtf8IsReplacedNotThrown) {
    Placement p;
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The search below is for U+FFFD,
    // encoded as EF BF BD, and does not fix how many replacements follow.
    p.id = "bad \xff\xfe byte";
    const std::string text = engine::Json::Write(p);
    EXPECT_NE(text.find("bad \xEF\xBF\xBD"), std::string::npos) << text;
}

// Reading updates the record in place: keys missing from the text leave their members alone, and
// unknown keys such as "extra" are ignored.
TEST(JsonRecordTest, ExactReaderFillsTheGivenRecord) {
    Project p = SampleProject();
    ASSERT_TRUE(
        engine::Json::Read(R"({"name":"New","extra":{"x":1},"Version":99,"main":{"id":"m"}})", p));
    EXPECT_EQ(p.name, "New");
    EXPECT_EQ(p.version, 7) << "keys match with their exact case only";
    EXPECT_EQ(p.level, 3);
    // The sample had no main, so the reader had to create one before filling in its id.
    ASSERT_TRUE(p.main.has_value());
    EXPECT_EQ(p.main->id, "m");
    EXPECT_EQ(p.placements.size(), 2u);

    // An explicit null clears an optional, and a list replaces the old elements instead of adding
    // to them.
    ASSERT_TRUE(engine::Json::Read(R"({"main":null,"placements":[]})", p));
    EXPECT_FALSE(p.main.has_value());
    EXPECT_TRUE(p.placements.empty());
}

TEST(JsonRecordTest, ExactReaderFailsWholeForBadInputAndLeavesTheRecord) {
    // The numbers sit just past a limit: 256 for uint8_t, 9223372036854775808 (2^63) for int64_t,
    // and 3.4028236e38, which is finite as a double but above FLT_MAX. Error paths name nested
    // members with list positions counted from 0.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":5})", "field 'name': expected a text, found a number"},
        {R"({"name":null})", "field 'name': expected a text, found null"},
        {R"({"level":256})", "field 'level': 256 is out of range"},
        {R"({"level":-1})", "field 'level': -1 is out of range"},
        {R"({"version":1.5})", "field 'version': expected an integer, found a fraction"},
        {R"({"version":9223372036854775808})",
         "field 'version': 9223372036854775808 is out of range"},
        {R"({"version":1e19})", "field 'version': number is out of range"},
        {R"({"ratio":"x"})", "field 'ratio': expected a number, found a text"},
        {R"({"placements":{}})", "field 'placements': expected a list, found an object"},
        {R"({"placements":[{"id":"a"},{"configs":[{"weight":3.4028236e38}]}]})",
         "field 'placements[1].configs[0].weight': number is out of range"},
        {R"({"main":{"enabled":1}})",
         "field 'main.enabled': expected true or false, found a number"},
        {R"({"placements":[{"kind":"Banner"}]})",
         "field 'placements[0].kind': expected an integer"},
        {R"([1,2])", "expected an object, found a list"},
        {R"({"name":"x",)", "not valid JSON: "},
        {"", "not valid JSON: "},
    };
    const Project before = SampleProject();
    for (const auto& [text, message] : cases) {
        Project p = before;
        // Differs from the sample's name and from every name in the inputs, so a partial write or
        // a reset would show. The truncated input holds a usable name "x" that must not get
        // through.
        p.name = "kept";
        const engine::JsonResult r = engine::Json::Read(text, p);
        EXPECT_FALSE(r.ok) << text;
        // Compared as a substring because the parser adds its own detail after "not valid JSON: ".
        EXPECT_NE(r.error.find(message), std::string::npos) << text << " -> " << r.error;
        EXPECT_EQ(p.name, "kept") << text;
        EXPECT_EQ(p.placements, before.placements) << text;
    }
}

TEST(JsonRecordTest, IntegerLimitsReadExactly) {
    Numbers n;
    // A double has 53 bits of precision and would turn 18446744073709551615 into
    // 18446744073709551616, so these integers cannot take a detour through floating point.
    ASSERT_TRUE(engine::Json::Read(
        R"({"i32":-2147483648,"i64":-9223372036854775808,"u64":18446744073709551615,"u8":255,"f":3.0})",
        n));
    EXPECT_EQ(n.i32, INT32_MIN);
    EXPECT_EQ(n.i64, INT64_MIN);
    EXPECT_EQ(n.u64, UINT64_MAX);
    EXPECT_EQ(n.u8, 255);
    EXPECT_EQ(n.f, 3.0f);
    // Exponent form is accepted for an integer member when the value is whole and fits; 1.5 is
    // refused above, and 9.3e18 below exceeds INT64_MAX.
    ASSERT_TRUE(engine::Json::Read(R"({"i32":2.0e9,"u8":7})", n));
    EXPECT_EQ(n.i32, 2000000000);
    EXPECT_FALSE(engine::Json::Read(R"({"i32":2147483648})", n));
    EXPECT_FALSE(engine::Json::Read(R"({"i64":9.3e18})", n));
    EXPECT_FALSE(engine::Json::Read(R"({"u64":-1})", n));

    // Null stays an element where elements may be absent.
    engine::LogCapture log;
    // The text "x" is left out while the null stays, so four input elements become three.
    ASSERT_TRUE(engine::Json::ReadBackend(R"({"slots":[1,null,"x",3]})", n));
    EXPECT_EQ(n.slots, (std::vector<std::optional<int>>{1, std::nullopt, 3}));
    ASSERT_TRUE(engine::Json::Read(R"({"slots":[null,2]})", n));
    EXPECT_EQ(n.slots, (std::vector<std::optional<int>>{std::nullopt, 2}));
}

TEST(JsonRecordTest, BackendReaderMatchesKeysAnyCaseAndSkipsWhatItCannotUse) {
    engine::LogCapture log;
    Project p;
    // A start value other than the default 0 shows that the null leaves the member alone and does
    // not reset it.
    p.ratio = 0.75;
    const engine::JsonResult r = engine::Json::ReadBackend(R"({
        "NAME": "Sky", "Version": "seven", "LEVEL": 300, "ratio": null, "unknownKey": [1,2],
        "Placements": [
            {"ID": "a", "Kind": 1, "Enabled": "yes", "Configs": [{"Network": "n", "TimeoutMs": 10}]},
            17,
            null,
            {"id": "b", "configs": [], "tags": [1, "two", 3]}
        ]})",
                                                           p);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(p.name, "Sky");
    EXPECT_EQ(p.version, 0);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.ratio, 0.75) << "null is absent";
    EXPECT_FALSE(p.main.has_value());
    // Of the four input elements, 17 and null are dropped. Only 17 gives a warning, since null
    // counts as absent.
    ASSERT_EQ(p.placements.size(), 2u) << "elements of the wrong kind are left out";
    EXPECT_EQ(p.placements[0].id, "a");
    EXPECT_EQ(p.placements[0].kind, AdKind::Interstitial);
    EXPECT_TRUE(p.placements[0].enabled) << "wrong kind keeps the start value";
    ASSERT_EQ(p.placements[0].configs.size(), 1u);
    EXPECT_EQ(p.placements[0].configs[0].timeoutMs, 10);
    EXPECT_FALSE(p.placements[0].tags.has_value()) << "absent list stays absent";
    EXPECT_TRUE(p.placements[1].configs.empty());
    EXPECT_EQ(p.placements[1].tags, (std::vector<int>{1, 3}));

    // Sorted so the check does not depend on the order of reporting. Paths use positions in the
    // input: placements[3] in a warning is the element stored as p.placements[1].
    std::vector<std::string> warnings = r.warnings;
    std::sort(warnings.begin(), warnings.end());
    const std::vector<std::string> expected = {
        "field 'level': 300 is out of range",
        "field 'placements[0].enabled': expected true or false, found a text",
        "field 'placements[1]': expected an object, found a number",
        "field 'placements[3].tags[1]': expected an integer, found a text",
        "field 'version': expected an integer, found a text",
    };
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "field 'level': 300 is out of range"));
}

TEST(JsonRecordTest, BackendReaderFailsOnlyForTextThatIsNotAnObject) {
    engine::LogCapture log;
    // The last text starts with a complete object, yet what follows makes it invalid and its name
    // "a" must not reach the record. A bare null is an error here, although a null field is merely
    // absent.
    for (const char* text : {"", "{", "[]", "null", "\"x\"", "{\"name\":\"a\"} trailing"}) {
        Project p;
        p.name = "kept";
        const engine::JsonResult r = engine::Json::ReadBackend(text, p);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.error.empty()) << text;
        EXPECT_EQ(p.name, "kept");
    }
}

// Points the resource root at the test's own data folder. Assets are written with a .json ending
// but loaded by the bare name.
class JsonAssetTest : public WorldTest {
  protected:
    void SetUp() override { engine::Resources::SetRoot(dataDir.string()); }
    void WriteAsset(const char* name, const char* text) {
        // The temporary stream closes at the end of this statement, so the asset is complete on
        // disk before Load reads it.
        std::ofstream(dataDir / (std::string(name) + ".json")) << text;
    }
};

TEST_F(JsonAssetTest, SettingsAssetsLoadWithTheExactReader) {
    // The second key differs only in case. The lenient reader would match it, so the value "n"
    // shows which reader loads assets.
    WriteAsset("good", R"({"network":"n","weight":0.5,"Network":"ignored"})");
    WriteAsset("bad", R"({"network":3})");
    auto good = engine::Resources::Load<AdConfig>("good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->network, "n");
    EXPECT_EQ(good->weight, 0.5f);
    EXPECT_FALSE(engine::Resources::Load<AdConfig>("bad").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "field 'network': expected a text"));
}

}  // namespace
