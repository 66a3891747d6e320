#pragma once
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

struct Texture;

// Decodes the first video stream of a local file into RGBA pictures, in presentation order.
class VideoDecoder {
  public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const { return fmt_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Decodes every frame due by `seconds` and writes the newest of them into `out` (sized to the
    // video). True when a new picture was written; false with `error` set on a decode failure.
    bool DecodeTo(double seconds, Texture& out, std::string& error);
    // Back to the first frame.
    void Rewind();
    // Every frame has been handed out.
    bool finished() const { return drained_ && !havePending_; }

  private:
    bool Convert(Texture& out);

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool eof_ = false;      // the file has no more packets
    bool drained_ = false;  // the decoder has no more frames
    bool havePending_ = false;
    double pendingPts_ = 0;
};

}  // namespace engine
