#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::analytics {

// Build targets the analytics service keeps one key pair for.
enum class TargetPlatform { Android, iPhone };

std::string_view ToString(TargetPlatform platform);

// The analytics service's settings object: one key pair per entry of its platform list, addressed
// by list position, and the switch that reports the application's build number as its version.
// Process-wide, like the service's own settings; Reset() restores the empty start state.
class Settings {
  public:
    static Settings& Get();

    struct Entry {
        TargetPlatform platform = TargetPlatform::Android;
        std::string gameKey;
        std::string secretKey;
    };

    const std::vector<Entry>& Platforms() const { return entries_; }
    size_t PlatformCount() const { return entries_.size(); }
    void AddPlatform(TargetPlatform platform);
    // Out-of-range positions are ignored.
    void RemovePlatform(size_t index);

    bool UseBuildNumberAsVersion() const { return useBuildNumberAsVersion_; }
    void SetUseBuildNumberAsVersion(bool on) { useBuildNumberAsVersion_ = on; }

    // Key setters by list position; false (and no change) for a position outside the list.
    bool UpdateGameKey(size_t index, std::string key);
    bool UpdateSecretKey(size_t index, std::string key);
    std::string_view GetGameKey(size_t index) const;
    std::string_view GetSecretKey(size_t index) const;

    void Reset();

  private:
    std::vector<Entry> entries_;
    bool useBuildNumberAsVersion_ = false;
};

}  // namespace sdk::analytics
