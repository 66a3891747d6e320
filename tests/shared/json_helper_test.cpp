/*
 * Checks the helper that wraps a list in an object under the key "Data" and unwraps it again.
 * Reading returns an optional, which keeps an empty list apart from a text that holds no list, and
 * the tests also watch the log to see which of those texts earn a Warning.
 */
#include <gtest/gtest.h>

#include "shared/json_helper.h"
#include "shared/shared_base_classes.h"
#include "test_world.h"

using ZelvikGames::Shared::CampaignData;

namespace {
class JsonHelperTest : public WorldTest {};
}  // namespace

TEST_F(JsonHelperTest, RoundTripsArrays) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), R"({"Data":[]})");
    const auto empty = JsonHelper::FromJson<int>(R"({"Data":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    CampaignData c;
    c.ProjectId = 4;
    c.ProjectName = "Sky";
    // The second record is left at its defaults, so the round trip also shows that an absent name
    // comes back absent and not as empty text.
    const std::vector<CampaignData> list{c, CampaignData{}};
    const std::string compact = JsonHelper::ToJson(list);
    EXPECT_EQ(compact, JsonHelper::ToJson(list, false));
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    const std::string pretty = JsonHelper::ToJson(list, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    for (const std::string& text : {compact, pretty}) {
        const auto back = JsonHelper::FromJson<CampaignData>(text);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), 2u);
        EXPECT_EQ((*back)[0].ProjectId, 4);
        EXPECT_EQ((*back)[0].ProjectName, "Sky");
        EXPECT_FALSE((*back)[1].ProjectName);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(JsonHelperTest, NoArrayForTextsWithoutOne) {
    struct Case {
        const char* text;
        bool warns;
    };
    // A missing, null or differently cased "Data" quietly gives no list. Text that is empty,
    // malformed, a bare array or of the wrong kind gives one Warning, and a single bad element
    // such as "x" in [1,"x"] rejects the whole list.
    const Case cases[] = {
        {R"({"Other":[1]})", false}, {R"({"data":[1]})", false},
        {R"({"Data":null})", false}, {"", true},
        {"not json", true},          {"[1,2]", true},
        {R"({"Data":"x"})", true},   {R"({"Data":[1,"x"]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.Clear();
        EXPECT_FALSE(JsonHelper::FromJson<int>(c.text).has_value());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0);
    }
}
