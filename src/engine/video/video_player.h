#pragma once
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class RawImage;
class VideoDecoder;

// Plays a local video file onto a RawImage's texture, on real time. With frames decoded (the
// windowed default) the picture follows the clip; headless only the clip's length is read from
// the file and the end comes at that length. A missing or unreadable file raises errorReceived
// with a readable message at the next frame.
class VideoPlayer : public Component {
  public:
    enum class Decode { Auto, Frames, TimingOnly };

    std::string url;  // a local file path
    Handle<RawImage> targetImage;
    Decode decode = Decode::Auto;  // Auto: frames when windowed, timing only headless

    Event<VideoPlayer*> loopPointReached;  // the clip reached its end
    Event<VideoPlayer*, std::string> errorReceived;

    VideoPlayer();
    ~VideoPlayer() override;

    void Update() override;
    void OnDisable() override;

    // From the beginning; opens `url` when it changed. No effect while playing.
    void Play();
    // Back to the beginning, not playing; the picture stays.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPrepared() const { return length_ > 0; }
    double time() const { return time_; }
    double length() const { return length_; }

    // The picture the clip renders into (null before a Play or after ReleaseTexture).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Discards the picture's contents and lets it go; the target image no longer shows it.
    void ReleaseTexture();

  private:
    bool Open();
    void Fail(std::string message);
    bool DecodesFrames() const;

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Texture> texture_;
    std::string openedUrl_;
    std::string pendingError_;
    double length_ = 0;
    double time_ = 0;
    int startFrame_ = -1;
    bool playing_ = false;
};

}  // namespace engine
