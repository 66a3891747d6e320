#include "engine/io/prefs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/files.h"
#include "test_world.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;

class PrefsTest : public WorldTest {
  protected:
    fs::path File() const { return dataDir / Prefs::kFileName; }
    // A later run of the program: a fresh world on the same persistent folder.
    template <class Fn>
    void NextRun(Fn fn) {
        engine::World next(std::make_unique<engine::VirtualClock>());
        next.app().persistentDataPath = dataDir.string();
        fn();
    }
};

TEST_F(PrefsTest, ValuesByKeyAndTypeSurviveSave) {
    EXPECT_FALSE(Prefs::HasKey("ConsentState"));
    EXPECT_EQ(Prefs::GetInt("ConsentState", -1), -1);
    Prefs::SetInt("ConsentState", 2);
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetString("UserId", "ü-42 \"quoted\"");
    Prefs::SetString("empty", "");
    EXPECT_TRUE(Prefs::HasKey("ConsentState"));
    EXPECT_EQ(Prefs::GetInt("ConsentState"), 2);
    EXPECT_EQ(Prefs::GetString("ConsentState", "fb"), "fb") << "an int is not a text";
    EXPECT_EQ(Prefs::GetInt("UserId", 5), 5) << "a text is not an int";
    EXPECT_TRUE(Prefs::HasKey("empty"));
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    ASSERT_TRUE(Prefs::Save());

    NextRun([] {
        EXPECT_EQ(Prefs::GetInt("ConsentState"), 2);
        EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
        EXPECT_EQ(Prefs::GetString("UserId"), "ü-42 \"quoted\"");
        EXPECT_TRUE(Prefs::HasKey("empty"));
        EXPECT_FALSE(Prefs::HasKey("gone"));
        Prefs::DeleteAll();
        EXPECT_FALSE(Prefs::HasKey("ConsentState"));
    });
}

TEST_F(PrefsTest, UnsavedValuesAreWrittenOnQuit) {
    Prefs::SetInt("first_open", 1);
    RunFrames(3);
    EXPECT_FALSE(fs::exists(File())) << "nothing written before a save or quit";
    engine::Application::Quit();
    NextRun([] { EXPECT_EQ(Prefs::GetInt("first_open"), 1); });
}

TEST_F(PrefsTest, CrashBetweenWriteAndRenameKeepsTheSavedValues) {
    Prefs::SetInt("Rating", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("Rating", 5);
    EXPECT_EXIT(
        {
            engine::Files::SetBeforeRenameHook([](const std::string&) { ::_exit(3); });
            Prefs::Save();
        },
        ::testing::ExitedWithCode(3), "");
    NextRun([&] {
        EXPECT_EQ(Prefs::GetInt("Rating"), 3);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    });
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {"{\"a\": 1", "[1, 2]", "{\"a\": 1.5}", "{\"a\": 4294967296}",
                             "{\"a\": {\"b\": 1}}"};
    for (const char* text : damaged) {
        std::ofstream(File()) << text;
        NextRun([&] {
            EXPECT_FALSE(Prefs::HasKey("a")) << text;
            Prefs::SetInt("b", 1);
            EXPECT_TRUE(Prefs::Save());
        });
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "damaged")) << text;
        std::ifstream kept(dataDir / (std::string(Prefs::kFileName) + ".corrupt"));
        std::string keptText((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptText, text);
        log.Clear();
    }
    NextRun([] { EXPECT_EQ(Prefs::GetInt("b"), 1); });
}

}  // namespace
