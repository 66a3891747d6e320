#pragma once
#include <optional>
#include <string>

namespace engine {

// What FFmpeg reads from a media file's header and streams.
struct MediaInfo {
    double duration = 0;  // seconds
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Opens a local file with FFmpeg; none and a readable error when it is missing or not media.
std::optional<MediaInfo> ProbeMedia(const std::string& path, std::string& error);

// FFmpeg's own error text for an error code.
std::string FfmpegError(int code);

}  // namespace engine
