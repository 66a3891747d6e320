#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/assets/resources.h"
#include "engine/video/media_probe.h"

namespace engine {

VideoDecoder::~VideoDecoder() {
    Close();
}

void VideoDecoder::Close() {
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    if (fmt_) avformat_close_input(&fmt_);
    stream_ = -1;
    eof_ = false;
    drained_ = false;
    havePending_ = false;
}

bool VideoDecoder::Open(const std::string& path, std::string& error) {
    Close();
    av_log_set_level(AV_LOG_QUIET);
    if (int rc = avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr); rc < 0) {
        error = "cannot open " + path + ": " + FfmpegError(rc);
        fmt_ = nullptr;
        return false;
    }
    if (int rc = avformat_find_stream_info(fmt_, nullptr); rc < 0) {
        error = "cannot read streams of " + path + ": " + FfmpegError(rc);
        Close();
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        error = path + " holds no decodable video stream";
        Close();
        return false;
    }
    const AVStream* s = fmt_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, s->codecpar) < 0 ||
        avcodec_open2(codec_, decoder, nullptr) < 0) {
        error = "cannot start the decoder for " + path;
        Close();
        return false;
    }
    timeBase_ = av_q2d(s->time_base);
    width_ = codec_->width;
    height_ = codec_->height;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    return true;
}

void VideoDecoder::Rewind() {
    if (!fmt_) return;
    av_seek_frame(fmt_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_);
    eof_ = false;
    drained_ = false;
    havePending_ = false;
}

bool VideoDecoder::Convert(Texture& out) {
    sws_ = sws_getCachedContext(
        sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
        frame_->width, frame_->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    out.width = frame_->width;
    out.height = frame_->height;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {out.width * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dstStride);
    ++out.revision;
    return true;
}

bool VideoDecoder::DecodeTo(double seconds, Texture& out, std::string& error) {
    if (!fmt_) return false;
    bool wrote = false;
    for (;;) {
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
            pendingPts_ = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * timeBase_;
            havePending_ = true;
            continue;
        }
        if (rc == AVERROR_EOF) {
            drained_ = true;
            return wrote;
        }
        if (rc != AVERROR(EAGAIN)) {
            error = "video decode failed: " + FfmpegError(rc);
            return false;
        }
        if (eof_) return wrote;
        const int read = av_read_frame(fmt_, packet_);
        if (read < 0) {
            eof_ = true;
            avcodec_send_packet(codec_, nullptr);  // drain what the decoder still holds
            continue;
        }
        if (packet_->stream_index == stream_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(packet_);
                error = "video decode failed: " + FfmpegError(sent);
                return false;
            }
        }
        av_packet_unref(packet_);
    }
}

}  // namespace engine
