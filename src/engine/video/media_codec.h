#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/video/media_probe.h"

namespace engine {

struct Texture;

// One open video stream of a file, decoding into RGBA pictures in presentation order.
class VideoStream {
  public:
    virtual ~VideoStream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool DecodeTo(double seconds, Texture& out, std::string& error) = 0;
    virtual void Rewind() = 0;
    virtual bool finished() const = 0;
};

// The media decoders behind one module (sky_media), so that only a process that reads media
// maps them. Lives as long as the process.
class MediaCodec {
  public:
    virtual std::optional<MediaInfo> Probe(const std::string& path, std::string& error) = 0;
    virtual std::unique_ptr<VideoStream> OpenVideo(const std::string& path, std::string& error) = 0;
    virtual std::string ErrorText(int code) = 0;

  protected:
    ~MediaCodec() = default;
};

// The codec, its module loaded on the first call; null with the reason when it cannot load.
MediaCodec* Media(std::string& error);

}  // namespace engine
