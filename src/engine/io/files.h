#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a read found at a path.
enum class ReadStatus {
    Ok,
    Missing,     // nothing there
    Unreadable,  // there, but its bytes could not be read (permission, I/O error, no descriptors)
    NotRegular,  // a folder, pipe, socket or device: never read, so a pipe cannot hang the game
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string error;  // why, in words, when the status is not Ok
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Whole-file access, mostly in the persistent folder. Nothing here throws; failures log an error
// and return false or nothing.
class Files {
  public:
    // Application::persistentDataPath() joined with a relative name.
    static std::string PersistentPath(std::string_view relative);
    static std::string Join(std::string_view folder, std::string_view name);
    // Join for a name that comes from outside: refuses empty names, "." and "..", separators and
    // NUL, so the result always stays directly inside `folder`.
    static std::optional<std::string> SafeJoin(std::string_view folder, std::string_view name);

    static bool Exists(const std::string& path);
    // Opens without blocking and reads only regular files. Logs nothing: the caller words it.
    static ReadResult Read(const std::string& path);
    // Read, with one error line for anything but a missing file.
    static std::optional<std::string> ReadText(const std::string& path);
    // Writes to a temp file in the same folder, flushes it to disk and renames it over the
    // target, so a crash leaves either the old file or the new one. On failure the old file is
    // untouched and the temp file removed. The first write of a file removes the temp files of
    // that file that earlier runs left when they were killed before their rename.
    static bool WriteText(const std::string& path, std::string_view text);
    // Appends one line and its newline in a single write, then flushes it to disk, so each call
    // costs one line whatever the file's size. A crash can leave at most the last line torn (no
    // newline): the next append first ends it, so the torn text never joins a good line. A line
    // holding a newline or NUL is refused. Creates the file when absent.
    static bool AppendLine(const std::string& path, std::string_view line);
    // The complete lines of a file that AppendLine wrote, without their newlines: a last line with
    // no newline (torn by a crash) is left out. Nothing when the file cannot be read (logged
    // unless it is missing).
    static std::optional<std::vector<std::string>> ReadLines(const std::string& path);
    // Renames `path` to "<path><tag>-N", N one above every such copy present, never replacing
    // anything, then removes the oldest copies beyond `keep`. The new path, or nothing with the
    // reason in `error` (the file is then where it was).
    static std::optional<std::string> MoveAside(const std::string& path, std::string_view tag,
                                                int keep, std::string& error);
    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path);

    // The mkstemp pattern of a temp file beside `target` written by this process:
    // "<target><tag><pid>-XXXXXX".
    static std::string TempPattern(const std::string& target, std::string_view tag);
    // Once per target and tag in a process: removes the temp files with that tag of `target`
    // ("<target><tag>...") whose writer is gone (no process of their id runs, or the id is this
    // process's own, or they carry no id).
    static void RemoveStaleTempFiles(const std::string& target, std::string_view tag);
    // The same for every file of a folder that only the caller writes into: any
    // "<name><tag>..." there whose writer is gone. Once per folder and tag in a process.
    static void RemoveStaleTempFilesIn(const std::string& folder, std::string_view tag);

    // Test seam: called with the temp file's path after it was written and flushed, right before
    // the rename. A test ends the process here to play a crash.
    static void SetBeforeRenameHook(std::function<void(const std::string&)> hook);
};

}  // namespace engine
