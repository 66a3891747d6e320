/*
 * Keeps integer and string settings in memory and stores them as one JSON object in the persistent
 * folder. The static Prefs calls forward to the PrefsStore of the current world, which reads the
 * file on first use and marks itself dirty on changes. The disk is written by an explicit Save, or
 * at quitting if changes are pending. A file that cannot be read, or is damaged and cannot be
 * moved aside, sets held_, and Save then refuses to overwrite it.
 */
#include "engine/io/prefs.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace engine {
namespace {
// Damaged files are renamed to "<name>.corrupt-N"; the most recent ones are kept.
constexpr const char* kDamagedTag = ".corrupt";
constexpr int kDamagedCopies = 10;

PrefsStore& Store() {
    return World::Current().System<PrefsStore>();
}
}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Store().Set(key, value);
}

// A value of the other type gives the fallback, without conversion: after SetString stores the
// text 5, GetInt returns the fallback although HasKey is true.
int Prefs::GetInt(std::string_view key, int fallback) {
    const PrefsStore::Value* v = Store().Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

void Prefs::SetString(std::string_view key, std::string value) {
    Store().Set(key, std::move(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    const PrefsStore::Value* v = Store().Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(fallback);
}

bool Prefs::HasKey(std::string_view key) {
    return Store().Find(key) != nullptr;
}
void Prefs::DeleteKey(std::string_view key) {
    Store().Erase(key);
}
void Prefs::DeleteAll() {
    Store().Clear();
}
bool Prefs::Save() {
    return Store().Save();
}

PrefsStore::PrefsStore() {
    // The store lives as long as the world, so the subscription needs no token.
    World::Current().quitting().Add([this] {
        if (dirty_) Save();
    });
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::Set(std::string_view key, Value value) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
}

void PrefsStore::Erase(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    // Erasing an absent key leaves dirty_ alone, so it causes no write at quitting.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PrefsStore::Clear() {
    EnsureLoaded();
    values_.clear();
    dirty_ = true;
}

bool PrefsStore::Save() {
    EnsureLoaded();
    if (path_.empty()) {
        Log::Error("Prefs: no persistent folder to save to");
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    // The else branch relies on a value being either an int or a string; a third kind would make
    // std::get throw here and needs its own branch in EnsureLoaded too.
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    if (held_) {
        Log::Error("Prefs: not saved: '" + path_ +
                   "' could not be read in this run and is kept as it is");
        return false;
    }
    // WriteText puts its temp file into this folder, so the folder must exist first.
    if (!Files::CreateFolder(Application::persistentDataPath())) return false;
    const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!Files::WriteText(path_, text)) return false;
    // Cleared only after the write succeeded, so a failed save is tried again at quitting.
    dirty_ = false;
    return true;
}

void PrefsStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work, so loading is tried once per store. If the folder is empty at that
    // moment, path_ stays empty and Save reports an error.
    loaded_ = true;
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) return;
    path_ = Files::Join(folder, Prefs::kFileName);
    const ReadResult file = Files::Read(path_);
    if (file.status == ReadStatus::Missing) return;
    if (!file) {
        held_ = true;
        Log::Error("Prefs: '" + path_ + "' cannot be read (" + file.error +
                   "); playing on defaults and leaving it as it is");
        return;
    }

    // With exceptions off, broken text yields a discarded value, which is not an object and so
    // counts as damaged.
    auto j = nlohmann::json::parse(file.text, nullptr, false);
    bool good = j.is_object();
    if (good) {
        // One unsupported entry condemns the whole file: with a = 1 and b = true, a is loaded, b
        // ends the loop, and the clear below drops a again. The number 2147483648 fails too, being
        // one above the largest 32-bit int.
        for (const auto& [key, value] : j.items()) {
            if (value.is_string()) {
                values_.emplace(key, value.get<std::string>());
            } else if (value.is_number_unsigned() && std::in_range<int>(value.get<uint64_t>())) {
                values_.emplace(key, static_cast<int>(value.get<uint64_t>()));
            } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                       std::in_range<int>(value.get<int64_t>())) {
                values_.emplace(key, static_cast<int>(value.get<int64_t>()));
            } else {
                good = false;
                break;
            }
        }
    }
    if (good) return;
    // Keep the damaged file for a person to look at and start afresh.
    values_.clear();
    std::string error;
    if (const auto kept = Files::MoveAside(path_, kDamagedTag, kDamagedCopies, error)) {
        Log::Error("Prefs: '" + path_ + "' is damaged; kept as '" + *kept + "', starting empty");
    } else {
        // Without this, the next Save would replace the damaged file that is still at path_.
        held_ = true;
        Log::Error("Prefs: '" + path_ + "' is damaged and could not be moved aside (" + error +
                   "); playing on defaults and leaving it as it is");
    }
}

}  // namespace engine
