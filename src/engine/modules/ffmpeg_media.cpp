// The media module: FFmpeg reads media headers and decodes video. Self-contained: it calls nothing
// of the engine, so any program of ours can load it.
#include <algorithm>
#include <filesystem>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/assets/texture.h"
#include "engine/video/media_codec.h"

namespace engine {
namespace {

// av_strerror fills the buffer with a generic text even for a code it does not know, so the result
// is never empty.
std::string ErrorString(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

// Lets a unique_ptr own an opened input. avformat_close_input wants the address of a pointer and
// nulls it; here that is only the local copy.
struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};

// Decodes one video stream forward, one frame ahead of the time asked for. Open must have
// succeeded before Rewind or DecodeTo is called, since both use the format and decoder contexts
// unchecked.
class FfmpegVideoStream final : public VideoStream {
  public:
    // Also runs after an Open that stopped halfway: what it did not reach is still null, which
    // these FFmpeg free calls accept.
    ~FfmpegVideoStream() override {
        if (sws_) sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        if (fmt_) avformat_close_input(&fmt_);
    }

    bool Open(const std::string& path, std::string& error) {
        // On failure avformat_open_input has already freed the context, so there is nothing to
        // close. The later failures leave fmt_ and codec_ to the destructor.
        if (int rc = avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr); rc < 0) {
            error = "cannot open " + path + ": " + ErrorString(rc);
            fmt_ = nullptr;
            return false;
        }
        // Some formats carry no full stream description in their header; this call reads packets
        // ahead to fill it in, which the stream choice below depends on.
        if (int rc = avformat_find_stream_info(fmt_, nullptr); rc < 0) {
            error = "cannot read streams of " + path + ": " + ErrorString(rc);
            return false;
        }
        const AVCodec* decoder = nullptr;
        // The two -1 values ask for no particular stream and no related one. The call also picks
        // the decoder for the stream it returns.
        stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder) {
            error = path + " holds no decodable video stream";
            return false;
        }
        const AVStream* s = fmt_->streams[stream_];
        codec_ = avcodec_alloc_context3(decoder);
        // The stream's parameters must be in the context before it is opened, because many
        // decoders need the setup data they carry.
        if (!codec_ || avcodec_parameters_to_context(codec_, s->codecpar) < 0 ||
            avcodec_open2(codec_, decoder, nullptr) < 0) {
            error = "cannot start the decoder for " + path;
            return false;
        }
        timeBase_ = av_q2d(s->time_base);
        width_ = codec_->width;
        height_ = codec_->height;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        return true;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    // The last frame may still be waiting for its time, so an empty decoder alone is not the end.
    bool finished() const override { return drained_ && !havePending_; }

    // Goes back to the start for another pass. The flush is needed because a drained decoder
    // accepts no packets until then; it also drops frames from before the seek, and clearing
    // havePending_ drops the one held here.
    void Rewind() override {
        av_seek_frame(fmt_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
        eof_ = false;
        drained_ = false;
        havePending_ = false;
    }

    // Brings `out` up to the newest frame due at `seconds`, converting each due frame on the way.
    // With frames at 0, 0.04, 0.08 and 0.12, a first call for 0.1 converts three, keeps 0.12
    // pending and returns true; a call for 0.11 then returns false and leaves `out` alone. False
    // therefore means either no new picture or a failure, and only a failure sets `error`.
    bool DecodeTo(double seconds, Texture& out, std::string& error) override {
        bool wrote = false;
        for (;;) {
            // The pending frame has to be dealt with before the next receive, which would
            // overwrite frame_.
            if (havePending_) {
                if (pendingPts_ > seconds) return wrote;
                havePending_ = false;
                if (!Convert(out)) {
                    error = "cannot convert a video frame";
                    return false;
                }
                wrote = true;
            }
            const int rc = avcodec_receive_frame(codec_, frame_);
            if (rc == 0) {
                const int64_t pts = frame_->best_effort_timestamp;
                // Ticks become seconds: with a time base of 1/90000, 180000 is 2.0. A frame
                // without a timestamp counts as 0, so it is due at once.
                pendingPts_ = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * timeBase_;
                havePending_ = true;
                continue;
            }
            if (rc == AVERROR_EOF) {
                drained_ = true;
                return wrote;
            }
            if (rc != AVERROR(EAGAIN)) {
                error = "video decode failed: " + ErrorString(rc);
                return false;
            }
            // The decoder wants input, but the file has no more to give; reading on would only
            // fail again.
            if (eof_) return wrote;
            const int read = av_read_frame(fmt_, packet_);
            if (read < 0) {
                eof_ = true;
                // The null packet starts draining: the next receives return the frames held back
                // for reordering, then AVERROR_EOF, which sets drained_.
                avcodec_send_packet(codec_, nullptr);  // drain what the decoder still holds
                continue;
            }
            // Packets of other streams, such as sound, are read from the same file and dropped.
            if (packet_->stream_index == stream_) {
                const int sent = avcodec_send_packet(codec_, packet_);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    av_packet_unref(packet_);
                    error = "video decode failed: " + ErrorString(sent);
                    return false;
                }
            }
            av_packet_unref(packet_);
        }
    }

  private:
    bool Convert(Texture& out) {
        // Reuses the scaler while size and pixel format stay the same; otherwise the old one is
        // freed and a new one returned, so the result must go back into sws_. Sizes come from the
        // frame, so `out` follows a change in mid-stream.
        sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height,
                                    static_cast<AVPixelFormat>(frame_->format), frame_->width,
                                    frame_->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                    nullptr);
        if (!sws_) return false;
        out.width = frame_->width;
        out.height = frame_->height;
        // Rows are packed without padding, four bytes a pixel: 1920 x 1080 takes 8294400 bytes
        // with a stride of 7680.
        out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
        uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {out.width * 4, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
        // Goes up once per converted picture, after its pixels are in place.
        ++out.revision;
        return true;
    }

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* sws_ = nullptr;
    // Holds the pending picture while havePending_ is set, and is the decoder's output slot
    // otherwise.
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

class FfmpegCodec final : public MediaCodec {
  public:
    FfmpegCodec() {
        // Errors come back as our messages; FFmpeg's own console lines would only repeat them.
        av_log_set_level(AV_LOG_QUIET);
    }

    std::string ErrorText(int code) override { return ErrorString(code); }

    std::optional<MediaInfo> Probe(const std::string& path, std::string& error) override {
        std::error_code ec;
        // The error_code overload keeps a file system error from throwing; a folder is refused
        // here too.
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "file not found: " + path;
            return std::nullopt;
        }
        AVFormatContext* raw = nullptr;
        if (int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0) {
            error = "cannot open " + path + ": " + ErrorString(rc);
            return std::nullopt;
        }
        // From here on each return closes the input.
        std::unique_ptr<AVFormatContext, InputCloser> ctx(raw);
        if (int rc = avformat_find_stream_info(ctx.get(), nullptr); rc < 0) {
            error = "cannot read streams of " + path + ": " + ErrorString(rc);
            return std::nullopt;
        }
        MediaInfo info;
        double longest = 0;
        for (unsigned i = 0; i < ctx->nb_streams; ++i) {
            const AVStream* s = ctx->streams[i];
            const AVCodecParameters* p = s->codecpar;
            // The first stream of each kind supplies the format; later ones count only towards the
            // length.
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && !info.hasVideo) {
                info.hasVideo = true;
                info.width = p->width;
                info.height = p->height;
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && !info.hasAudio) {
                info.hasAudio = true;
                info.sampleRate = p->sample_rate;
                info.channels = p->ch_layout.nb_channels;
            }
            // Each stream counts in its own time base, so lengths are compared in seconds: video
            // of 240 ticks at 1/24 is 10.0, audio of 445410 at 1/44100 is 10.1, and 10.1 wins.
            if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
                longest =
                    std::max(longest, static_cast<double>(s->duration) * av_q2d(s->time_base));
        }
        if (!info.hasVideo && !info.hasAudio) {
            error = path + " holds no audio or video stream";
            return std::nullopt;
        }
        // The container's own length is used only when no stream states one. It counts in
        // AV_TIME_BASE units, so 2500000 is 2.5 seconds.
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

    std::unique_ptr<VideoStream> OpenVideo(const std::string& path, std::string& error) override {
        auto stream = std::make_unique<FfmpegVideoStream>();
        if (!stream->Open(path, error)) return nullptr;
        return stream;
    }
};

}  // namespace
}  // namespace engine

// Hands out the same codec on each call, made on the first one. It belongs to the module, so the
// caller must not delete it.
extern "C" engine::MediaCodec* SkyMediaCodec() {
    static engine::FfmpegCodec codec;
    return &codec;
}
