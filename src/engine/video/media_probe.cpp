#include "engine/video/media_probe.h"

#include <filesystem>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace engine {
namespace {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};

}  // namespace

std::string FfmpegError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

std::optional<MediaInfo> ProbeMedia(const std::string& path, std::string& error) {
    // Errors come back as our messages; FFmpeg's own console lines would only repeat them.
    av_log_set_level(AV_LOG_QUIET);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "file not found: " + path;
        return std::nullopt;
    }
    AVFormatContext* raw = nullptr;
    if (int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0) {
        error = "cannot open " + path + ": " + FfmpegError(rc);
        return std::nullopt;
    }
    std::unique_ptr<AVFormatContext, InputCloser> ctx(raw);
    if (int rc = avformat_find_stream_info(ctx.get(), nullptr); rc < 0) {
        error = "cannot read streams of " + path + ": " + FfmpegError(rc);
        return std::nullopt;
    }
    MediaInfo info;
    double longest = 0;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* s = ctx->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !info.hasVideo) {
            info.hasVideo = true;
            info.width = p->width;
            info.height = p->height;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && !info.hasAudio) {
            info.hasAudio = true;
            info.sampleRate = p->sample_rate;
            info.channels = p->ch_layout.nb_channels;
        }
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            longest = std::max(longest, static_cast<double>(s->duration) * av_q2d(s->time_base));
    }
    if (!info.hasVideo && !info.hasAudio) {
        error = path + " holds no audio or video stream";
        return std::nullopt;
    }
    info.duration = longest > 0 ? longest
                    : ctx->duration != AV_NOPTS_VALUE
                        ? static_cast<double>(ctx->duration) / AV_TIME_BASE
                        : 0.0;
    if (info.duration <= 0) {
        error = "cannot tell the length of " + path;
        return std::nullopt;
    }
    return info;
}

}  // namespace engine
