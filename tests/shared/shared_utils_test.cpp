/*
 * Exercises the shared helpers through what they leave behind: lines in the test world's log, URLs
 * passed to the app, return values and a record read from disk. The helpers take their
 * configuration from static members, so the table-driven tests set the static they vary again on
 * every pass. Log checks go through TakeLine, which empties the log as it reads, so each check
 * sees just what was written since the one before.
 */
#include <gmock/gmock.h>

#include "engine/io/files.h"
#include "shared/shared_utils.h"
#include "test_world.h"

using namespace ZelvikGames::Shared;
using engine::LogLevel;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

namespace {

class SharedUtilsTest : public WorldTest {
  protected:
    // The one line written since the last call, or nothing.
    std::optional<engine::LogLine> TakeLine() {
        // A helper that wrote twice fails here instead of losing its second line to the Clear
        // below. This has to be EXPECT: the ASSERT macros return without a value, which a function
        // with a result cannot do.
        EXPECT_LE(log.Lines().size(), 1u);
        std::optional<engine::LogLine> line;
        if (!log.Lines().empty()) line = log.Lines().front();
        log.Clear();
        return line;
    }
};

}  // namespace

// Runs 2 switch states x 4 sources x 4 types = 32 combinations. The cast values stand for a source
// and a type that no other row names: such a source still writes, without a prefix, while such a
// type writes nothing.
TEST_F(SharedUtilsTest, LogChannelLevelAndSwitchMatrix) {
    struct Channel {
        Source source;
        const char* prefix;
    };
    const Channel channels[] = {{Source::KLW, "[KILNWORKS] "},
                                {Source::TW, "[TIDEWELL] "},
                                {Source::ZELVIKADS, "[ZELVIKADS] "},
                                {static_cast<Source>(3), ""}};
    struct Level {
        Type type;
        std::optional<LogLevel> level;  // nothing: never written
        bool alwaysWritten;
    };
    const Level levels[] = {{Type::Info, LogLevel::Info, false},
                            {Type::Warning, LogLevel::Warning, false},
                            {Type::Error, LogLevel::Error, true},
                            {static_cast<Type>(3), std::nullopt, false}};
    for (const bool logsOn : {true, false}) {
        for (const Channel& c : channels) {
            for (const Level& l : levels) {
                SCOPED_TRACE(std::string(c.prefix) + " type " +
                             std::to_string(static_cast<int>(l.type)) + (logsOn ? " on" : " off"));
                SharedUtils::EnableLogs = logsOn;
                SharedUtils::Log("hello", c.source, l.type);
                const auto line = TakeLine();
                // With logs off, Error gives true through alwaysWritten and Warning gives false.
                // Type 3 gives false even with logs on, because it has no level.
                const bool written = l.level && (logsOn || l.alwaysWritten);
                // ASSERT, because the checks below dereference the line. A mismatch therefore ends
                // the whole matrix, and the trace above tells which combination it was.
                ASSERT_EQ(line.has_value(), written);
                if (!written) continue;
                EXPECT_EQ(line->level, *l.level);
                EXPECT_EQ(line->message, std::string(c.prefix) + "hello");
            }
        }
    }
}

// The first call needs EnableLogs to be on already, since Info lines are dropped otherwise. An
// absent message counts as empty text, so the prefix is still written, with its trailing space.
TEST_F(SharedUtilsTest, LogDefaultsToInfoAndAbsentMessageWritesPrefix) {
    SharedUtils::Log("plain", Source::TW);
    auto line = TakeLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->level, LogLevel::Info);
    SharedUtils::Log(std::nullopt, Source::KLW, Type::Error);
    line = TakeLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->message, "[KILNWORKS] ");
}

TEST_F(SharedUtilsTest, OutsideTextStaysOnOneLine) {
    SharedUtils::Log("body: line1\nline2\r\x1b[31m\t\xc2\x9b end \\ caf\xc3\xa9", Source::TW,
                     Type::Error);
    const auto line = TakeLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->message,
              "[TIDEWELL] body: line1\\nline2\\r\\x1b[31m\\t\\u009b end \\ caf\xc3\xa9");
}

// The warning and error variants also write at Info and obey the switch, unlike Log with
// Type::Error, which writes even while logs are off.
TEST_F(SharedUtilsTest, NoticesWriteAtInfoOnlyWhileLogsAreOn) {
    struct Notice {
        void (*fn)(std::string_view);
        const char* prefix;
    };
    const Notice notices[] = {
        {&SharedUtils::ShowMessage_KLW, "Kilnworks: "},
        {&SharedUtils::ShowWarning_KLW, "Kilnworks: "},
        {&SharedUtils::ShowError_KLW, "Kilnworks: "},
        {&SharedUtils::ShowMessage_TW, "Coinbrook: "},
        {&SharedUtils::ShowWarning_TW, "Coinbrook: "},
        {&SharedUtils::ShowError_TW, "Coinbrook: "},
    };
    for (const Notice& n : notices) {
        // Has to be set on every pass, because the pass before left the switch off.
        SharedUtils::EnableLogs = true;
        n.fn("note");
        auto line = TakeLine();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->level, LogLevel::Info);
        EXPECT_EQ(line->message, std::string(n.prefix) + "note");
        SharedUtils::EnableLogs = false;
        n.fn("note");
        EXPECT_FALSE(TakeLine());
    }
}

TEST_F(SharedUtilsTest, ErrorWordTests) {
    // The flag changes the verdict on the same text: "Load FAILED" is an error without it and none
    // with it, while "Sorry, failed" still counts with it. Absent text is no error.
    EXPECT_FALSE(SharedUtils::HasError_KLW("Load FAILED", true));
    EXPECT_TRUE(SharedUtils::HasError_KLW("Load FAILED"));
    EXPECT_TRUE(SharedUtils::HasError_TW("Load FAILED"));
    EXPECT_TRUE(SharedUtils::HasError_KLW("Sorry, failed", true));
    EXPECT_TRUE(SharedUtils::HasError_TW("hash MISMATCH"));
    EXPECT_TRUE(SharedUtils::HasError_TW("Invalid id"));
    EXPECT_FALSE(SharedUtils::HasError_TW("all good"));
    EXPECT_FALSE(SharedUtils::HasError_TW(std::nullopt));
    EXPECT_FALSE(SharedUtils::HasError_KLW(std::nullopt));

    // Valid means at least one character. Nothing is trimmed, so a single space passes.
    EXPECT_FALSE(SharedUtils::IsStringValid(std::nullopt));
    EXPECT_FALSE(SharedUtils::IsStringValid(""));
    EXPECT_TRUE(SharedUtils::IsStringValid(" "));
}

TEST_F(SharedUtilsTest, StoreLinksPerPlatform) {
    struct Case {
        Platforms platform;
        const char* appId;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {Platforms::Google, "com.zelvik.sky",
         "https://play.google.com/store/apps/details?id=com.zelvik.sky"},
        {Platforms::Apple, "1234567", "itms-apps://apps.apple.com/app/id1234567"},
        {Platforms::Amazon, "com.zelvik.sky",
         "https://www.amazon.com/gp/mas/dl/android?p=com.zelvik.sky"},
        {Platforms::UDP, "com.zelvik.sky", std::nullopt},
        // Reserved characters cannot change the link's shape.
        {Platforms::Google, "a&b=c d/#?~_-.",
         "https://play.google.com/store/apps/details?id=a%26b%3Dc%20d%2F%23%3F~_-."},
        {Platforms::Apple, "1\xc3\xa9", "itms-apps://apps.apple.com/app/id1%C3%A9"},
    };
    // Each row checks the link and the opening together, so the two cannot drift apart. A platform
    // without a link must open nothing. In the encoded rows a space becomes %20 and not a plus,
    // ~_-. stay as they are, and a non-ASCII letter is encoded byte by byte, c3 a9 giving %C3%A9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        SharedUtils::Platform = c.platform;
        EXPECT_EQ(SharedUtils::StoreLink(c.appId), c.link);
        // The list grows with each opened URL. Without this, the second row would still hold the
        // first row's link and the UDP row would not be empty.
        world().app().openedUrls.clear();
        SharedUtils::OpenAppURL(c.appId);
        if (c.link)
            EXPECT_THAT(world().app().openedUrls, ::testing::ElementsAre(*c.link));
        else
            EXPECT_TRUE(world().app().openedUrls.empty());
    }
}

TEST_F(SharedUtilsTest, BundleIdCheck) {
    // Covers brand numbers 0 to 13, so an empty id is refused with the same text whatever the
    // brand.
    for (int b = 0; b <= 13; ++b) {
        const auto brand = static_cast<Brands>(b);
        EXPECT_EQ(SharedUtils::IsBundleIdValid("", brand),
                  std::pair(false, std::string("Bundle Identifier is empty !")));
        EXPECT_EQ(SharedUtils::IsBundleIdValid(std::nullopt, brand).first, false);
    }
    const std::string wrong = "Please choose correct Brand for this project !";
    // The "wrong brand" text comes back even when the id is accepted, so callers must go by the
    // flag and not by whether there is a message.
    EXPECT_EQ(SharedUtils::IsBundleIdValid("com.tressida.sky", Brands::Tressida),
              std::pair(true, wrong));
    // The accepted word cannot be derived from the enum name: Emberline takes a wrenfold id,
    // Marrowdale a stonequill id, and Graystitch refuses com.graystitch.x.
    EXPECT_FALSE(SharedUtils::IsBundleIdValid("com.Emberline.sky", Brands::Emberline).first);
    EXPECT_TRUE(SharedUtils::IsBundleIdValid("com.wrenfold.sky", Brands::Emberline).first);
    EXPECT_TRUE(SharedUtils::IsBundleIdValid("com.stonequill.sky", Brands::Marrowdale).first);
    EXPECT_TRUE(SharedUtils::IsBundleIdValid("com.fennimore.x", Brands::Fennimore).first);
    EXPECT_FALSE(SharedUtils::IsBundleIdValid("com.graystitch.x", Brands::Graystitch).first);
}

TEST_F(SharedUtilsTest, SyncRecordIsReadFromTheProjectSettingsFolder) {
    const auto root = dataDir / "project";
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "ProjectSettings");
    // The save path is worked out from this root: ProjectSettings is looked for beside the assets
    // folder, not inside it.
    engine::Resources::SetRoot((root / "assets").string());
    EXPECT_EQ(SharedUtils::GetSavePath(), (root / "ProjectSettings/ProjectMeta.asset").string());
    EXPECT_FALSE(SharedUtils::GetMeta());
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "Google"));

    ProjectMeta meta(5, "1.2");
    meta.CheckList->emplace_back("Google", "Icon", true);
    meta.AdCompleted = std::vector{AdComplete("Apple", "Video", true)};
    ASSERT_TRUE(engine::Files::WriteText(SharedUtils::GetSavePath(), engine::Json::Write(meta)));
    // The same question got false before the file was written, so a missing record must not be
    // remembered.
    EXPECT_TRUE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "Google"));
    // Platform names are compared with case. The third argument picks the list: true asks
    // AdCompleted, where only Apple's Video is, and leaving it out asks CheckList, where only
    // Google's Icon is.
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "google"));
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "Google", true));
    EXPECT_TRUE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Video, "Apple", true));
}
