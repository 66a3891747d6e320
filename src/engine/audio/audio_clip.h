#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound file: its length from the file itself, and the backend's decoded copy once played.
class AudioClip {
  public:
    // assets/<path>.ogg or assets/<path>.wav (or the path as given when it has one of those
    // endings); none and one error log when missing or unreadable.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // A file anywhere on disk.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    float length() const { return static_cast<float>(length_); }
    double lengthSeconds() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Backend data (decoded samples), made on first play.
    std::shared_ptr<void> native;

  private:
    std::string name_;
    std::string file_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
};

}  // namespace engine
