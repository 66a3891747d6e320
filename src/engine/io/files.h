#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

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
    // Nothing, without a log line, when the file does not exist.
    static std::optional<std::string> ReadText(const std::string& path);
    // Writes to a temp file in the same folder, flushes it to disk and renames it over the
    // target, so a crash leaves either the old file or the new one. On failure the old file is
    // untouched and the temp file removed.
    static bool WriteText(const std::string& path, std::string_view text);
    // True when the file is gone afterwards (also when it never existed).
    static bool Delete(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path);

    // Test seam: called with the temp file's path after it was written and flushed, right before
    // the rename. A test ends the process here to play a crash.
    static void SetBeforeRenameHook(std::function<void(const std::string&)> hook);
};

}  // namespace engine
