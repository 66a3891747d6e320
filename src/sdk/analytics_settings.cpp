/*
 * Keeps the process-wide list of platform entries from which the analytics service takes its key
 * pair by position; a position outside the list reads as an empty key.
 */
#include "sdk/analytics_settings.h"

namespace sdk::analytics {

std::string_view ToString(TargetPlatform platform) {
    switch (platform) {
        case TargetPlatform::Android:
            return "Android";
        case TargetPlatform::iPhone:
            return "iPhone";
    }
    return "";
}

Settings& Settings::Get() {
    static Settings settings;
    return settings;
}

void Settings::AddPlatform(TargetPlatform platform) {
    entries_.push_back(Entry{platform, {}, {}});
}

void Settings::RemovePlatform(size_t index) {
    // Later entries move down by one, so positions held elsewhere shift: once 0 is removed, the
    // entry that was at 1 is found at 0.
    if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
}

bool Settings::UpdateGameKey(size_t index, std::string key) {
    if (index >= entries_.size()) return false;
    entries_[index].gameKey = std::move(key);
    return true;
}

bool Settings::UpdateSecretKey(size_t index, std::string key) {
    if (index >= entries_.size()) return false;
    entries_[index].secretKey = std::move(key);
    return true;
}

// The view points into the stored entry, so it must not be kept across a change to this key or to
// the list.
std::string_view Settings::GetGameKey(size_t index) const {
    return index < entries_.size() ? std::string_view(entries_[index].gameKey) : std::string_view();
}

std::string_view Settings::GetSecretKey(size_t index) const {
    return index < entries_.size() ? std::string_view(entries_[index].secretKey)
                                   : std::string_view();
}

void Settings::Reset() {
    entries_.clear();
    useBuildNumberAsVersion_ = false;
}

}  // namespace sdk::analytics
