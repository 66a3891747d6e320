#pragma once
#include <memory>
#include <string>

namespace engine {

struct Texture;
class VideoStream;

// Decodes the first video stream of a local file into RGBA pictures, in presentation order.
class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const { return stream_ != nullptr; }
    int width() const;
    int height() const;

    // Decodes every frame due by `seconds` and writes the newest of them into `out` (sized to the
    // video). True when a new picture was written; false with `error` set on a decode failure.
    bool DecodeTo(double seconds, Texture& out, std::string& error);
    // Back to the first frame.
    void Rewind();
    // Every frame has been handed out.
    bool finished() const;

  private:
    std::unique_ptr<VideoStream> stream_;  // made by the media module
};

}  // namespace engine
