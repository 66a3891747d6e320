/*
 * Forwards probing and error texts to the codec of the media module.
 */
#include "engine/video/media_probe.h"

#include "engine/video/media_codec.h"

namespace engine {

std::string FfmpegError(int code) {
    std::string error;
    MediaCodec* codec = Media(error);
    // Without a codec, the text returned is the reason it failed to load.
    return codec ? codec->ErrorText(code) : error;
}

std::optional<MediaInfo> ProbeMedia(const std::string& path, std::string& error) {
    MediaCodec* codec = Media(error);
    if (!codec) return std::nullopt;
    return codec->Probe(path, error);
}

}  // namespace engine
