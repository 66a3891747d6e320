/*
 * Exercises a key-value store of ints and texts that lives in memory and reaches its file on Save
 * or on quit. Most checks set values in the fixture's world and read them back inside NextRun,
 * whose new world shares nothing with the first but the data folder. The later tests put a damaged
 * file, a folder or a pipe at the store's path and check what is kept, what is logged and whether
 * saving still works.
 */
#include "engine/io/prefs.h"

#include <sys/stat.h>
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
        // The path is set before fn runs, so the first Prefs call in fn already finds the shared
        // folder. This world ends when NextRun returns.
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
    // An empty text is a stored value, not a missing one: HasKey must report it, also after a
    // reload.
    Prefs::SetString("empty", "");
    EXPECT_TRUE(Prefs::HasKey("ConsentState"));
    EXPECT_EQ(Prefs::GetInt("ConsentState"), 2);
    // A value of the other type is not converted; the caller gets the fallback, as for a missing
    // key.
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
    // The death test runs its block in a child process, so the hook and the exit stay there. The
    // child dies with 5 in a temp file only, and the next run must still read 3.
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

// Each damaged file goes to a copy of its own; none replaces an earlier one.
TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // In order: cut-off text, a list, a fraction, 2^32 (too large for an int) and a nested object.
    // One value the store cannot hold condemns the whole file.
    const char* damaged[] = {"{\"a\": 1", "[1, 2]", "{\"a\": 1.5}", "{\"a\": 4294967296}",
                             "{\"a\": {\"b\": 1}}"};
    int copy = 0;
    for (const char* text : damaged) {
        // Overwrites the good file that the previous round saved, so each round starts from damage
        // again.
        std::ofstream(File()) << text;
        NextRun([&] {
            EXPECT_FALSE(Prefs::HasKey("a")) << text;
            Prefs::SetInt("b", 1);
            EXPECT_TRUE(Prefs::Save());
        });
        // The counter follows the store's numbering: the first text ends in .corrupt-1, the fifth
        // in .corrupt-5.
        const fs::path kept =
            dataDir / (std::string(Prefs::kFileName) + ".corrupt-" + std::to_string(++copy));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as '" + kept.string() + "'"))
            << text;
        std::ifstream in(kept);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        log.Clear();
    }
    NextRun([] { EXPECT_EQ(Prefs::GetInt("b"), 1); });
}

// Something at the path that cannot be read is left as it is for the run: the game plays on
// defaults and never writes over it.
TEST_F(PrefsTest, UnreadableEntryIsNeitherReadNorWrittenOver) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
    } cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, using remove_all because that may be a folder.
        fs::remove_all(File());
        c.make(File());
        NextRun([&] {
            EXPECT_FALSE(Prefs::HasKey("a"));
            Prefs::SetInt("a", 1);
            EXPECT_FALSE(Prefs::Save());
        });
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
        // Still not a regular file, so the failed save did not rename its data over the pipe or
        // folder.
        EXPECT_FALSE(fs::is_regular_file(File()));
        // Unlike damaged text, an unreadable entry is not moved aside.
        EXPECT_FALSE(fs::exists(dataDir / (std::string(Prefs::kFileName) + ".corrupt-1")));
        log.Clear();
    }
}

}  // namespace
