#include "engine/io/files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_world.h"

namespace {
namespace fs = std::filesystem;
using engine::Files;

int CountTempFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

using FilesTest = WorldTest;

TEST_F(FilesTest, WriteReadDeleteAndFoldersInThePersistentFolder) {
    const std::string folder = Files::PersistentPath("saves/slot1");
    EXPECT_EQ(folder, (dataDir / "saves/slot1").string());
    ASSERT_TRUE(Files::CreateFolder(folder));
    const std::string path = Files::Join(folder, "game.json");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Files::ReadText(path).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a missing file is not an error";

    const std::string text = std::string("line\n\0binary\xff", 13);
    ASSERT_TRUE(Files::WriteText(path, text));
    EXPECT_EQ(Files::ReadText(path), text);
    ASSERT_TRUE(Files::WriteText(path, "second"));
    EXPECT_EQ(Files::ReadText(path), "second");
    EXPECT_EQ(CountTempFiles(folder), 0);

    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path)) << "deleting what is not there succeeds";
}

TEST_F(FilesTest, FailedWriteLeavesTheTargetAndNoTempFile) {
    // Renaming a file over a non-empty folder fails after the temp file was written.
    const fs::path target = dataDir / "taken";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(Files::WriteText(target.string(), "data"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(CountTempFiles(dataDir), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));

    log.Clear();
    EXPECT_FALSE(Files::WriteText((dataDir / "missing/x.txt").string(), "data"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write"));

    ASSERT_TRUE(Files::WriteText((dataDir / "plain").string(), "x"));
    EXPECT_FALSE(Files::CreateFolder((dataDir / "plain").string()));
}

TEST_F(FilesTest, CrashBeforeRenameKeepsTheOldFileWhole) {
    const std::string path = Files::PersistentPath("save.json");
    ASSERT_TRUE(Files::WriteText(path, "old contents"));
    EXPECT_EXIT(
        {
            Files::SetBeforeRenameHook([](const std::string&) { ::_exit(7); });
            Files::WriteText(path, "new contents that never land");
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(Files::ReadText(path), "old contents");
    EXPECT_EQ(CountTempFiles(dataDir), 1) << "the crash left its temp file, not a half target";
    ASSERT_TRUE(Files::WriteText(path, "next"));
    EXPECT_EQ(Files::ReadText(path), "next");
}

// The first write of a file removes its own temp files that a killed run left, and nothing else
// in the folder: not a user's file that only looks like a temp file, nor another file's.
TEST_F(FilesTest, StaleTempCleanUpTouchesOnlyTheWrittenFilesOwnTemps) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"save.json.tmp-Ab12Cd", true},               // an older build's temp file
        {"save.json.tmp-" + dead + "-Zz99yy", true},  // its writer is gone
        {"save.json.tmp-1-Zz99yy", false},            // its writer still runs (pid 1)
        {"save.json.tmp-backups", false},             // not six characters
        {"save.json.tmp-" + dead + "-abcdefg", false},
        {"notes.tmp-backup", false},
        {"notes.tmp-Ab12Cd", false},  // not a file the game wrote
        {"photo.jpg.tmp-" + dead + "-abcdef", false},
        {"xsave.json.tmp-Ab12Cd", false},
        {"save.json.part-Ab12Cd", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(Files::WriteText((dataDir / c.name).string(), "x"));
    ASSERT_TRUE(Files::WriteText(Files::PersistentPath("save.json"), "saved"));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dataDir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Files: removed 2 temp files left in"));
}

TEST_F(FilesTest, AppendAddsWholeLinesAndATornLastLineNeverJoinsAGoodOne) {
    const std::string path = Files::PersistentPath("events.jsonl");
    ASSERT_TRUE(Files::AppendLine(path, "one"));
    ASSERT_TRUE(Files::AppendLine(path, ""));
    ASSERT_TRUE(Files::AppendLine(path, "three"));
    EXPECT_EQ(Files::ReadText(path), "one\n\nthree\n");
    EXPECT_EQ(Files::ReadLines(path), (std::vector<std::string>{"one", "", "three"}));

    // A crash mid-write leaves a fragment with no newline: readers skip it, and the next line
    // starts on a line of its own instead of being glued to it.
    ASSERT_TRUE(Files::WriteText(path, "one\n{\"kind\":\"des"));
    EXPECT_EQ(Files::ReadLines(path), (std::vector<std::string>{"one"}));
    ASSERT_TRUE(Files::AppendLine(path, "four"));
    EXPECT_EQ(Files::ReadLines(path), (std::vector<std::string>{"one", "{\"kind\":\"des", "four"}));

    // A line that would split into two is refused; the file is untouched.
    EXPECT_FALSE(Files::AppendLine(path, "five\nsix"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "newline"));
    EXPECT_EQ(Files::ReadLines(path)->size(), 3u);

    log.Clear();
    EXPECT_FALSE(Files::ReadLines(Files::PersistentPath("absent.jsonl")).has_value());
    EXPECT_FALSE(Files::AppendLine((dataDir / "missing/x.jsonl").string(), "x"));
    EXPECT_FALSE(Files::AppendLine(dataDir.string(), "x")) << "a folder is not appended to";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// What is not a regular file is refused at once: a pipe with no writer would block the open for
// ever, a device would read for ever.
TEST_F(FilesTest, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
    const fs::path fifo = dataDir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dataDir / "folder");
    const std::pair<std::string, const char*> cases[] = {
        {fifo.string(), "it is not a regular file but a pipe (FIFO)"},
        {(dataDir / "folder").string(), "it is not a regular file but a folder"},
        {"/dev/zero", "it is not a regular file but a character device"},
    };
    for (const auto& [path, error] : cases) {
        const engine::ReadResult r = Files::Read(path);
        EXPECT_EQ(r.status, engine::ReadStatus::NotRegular) << path;
        EXPECT_EQ(r.error, error);
        EXPECT_TRUE(r.text.empty());
    }
    EXPECT_EQ(Files::Read((dataDir / "nothing").string()).status, engine::ReadStatus::Missing);
    EXPECT_FALSE(Files::ReadText(fifo.string()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a pipe (FIFO)"));
}

TEST(FilesSafeJoinTest, RefusesNamesThatLeaveTheFolder) {
    EXPECT_EQ(Files::SafeJoin("/data", "clip.mp4"), "/data/clip.mp4");
    EXPECT_EQ(Files::SafeJoin("/data/", "..clip"), "/data/..clip");
    EXPECT_EQ(Files::SafeJoin("/data", "日本.txt"), "/data/日本.txt");
    const std::string refused[] = {
        "", ".", "..", "a/b", "/etc", "..\\x", "a\\b", std::string("a\0b", 3), "../x"};
    for (const auto& name : refused)
        EXPECT_FALSE(Files::SafeJoin("/data", name).has_value()) << name;
    EXPECT_EQ(Files::Join("a", "b"), "a/b");
    EXPECT_EQ(Files::Join("a/", "b"), "a/b");
    EXPECT_EQ(Files::Join("", "b"), "b");
}

}  // namespace
