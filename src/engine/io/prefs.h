#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/world.h"

namespace engine {

// Key-value preferences of the current world: integers and texts, kept as one JSON file
// (prefs.json) in the persistent folder. Loaded on first use; Save writes the file atomically,
// and whatever was set but not saved is written when the application quits.
class Prefs {
  public:
    static constexpr const char* kFileName = "prefs.json";

    static void SetInt(std::string_view key, int value);
    // `fallback` when the key is absent or holds a text.
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetString(std::string_view key, std::string value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

// The store behind Prefs, one per world.
class PrefsStore : public WorldSystem {
  public:
    using Value = std::variant<int, std::string>;

    PrefsStore();
    const Value* Find(std::string_view key);
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear();
    bool Save();

  private:
    void EnsureLoaded();

    std::map<std::string, Value, std::less<>> values_;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    // The file is there but could not be read, or a damaged one could not be moved aside: it is
    // never written over in this run, so what it holds is not lost.
    bool held_ = false;
};

}  // namespace engine
