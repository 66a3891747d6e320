/*
 * Wraps the stream made by the media codec, so that callers can use a decoder with nothing open:
 * sizes are then 0 and decoding returns false.
 */
#include "engine/video/video_decoder.h"

#include "engine/video/media_codec.h"

namespace engine {

// Defined here because destroying the unique_ptr needs the complete VideoStream type, which the
// header only declares.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::Close() {
    stream_.reset();
}

bool VideoDecoder::Open(const std::string& path, std::string& error) {
    // The old stream goes first, so a failed open leaves the decoder closed.
    Close();
    MediaCodec* codec = Media(error);
    if (!codec) return false;
    stream_ = codec->OpenVideo(path, error);
    return stream_ != nullptr;
}

int VideoDecoder::width() const {
    return stream_ ? stream_->width() : 0;
}
int VideoDecoder::height() const {
    return stream_ ? stream_->height() : 0;
}
bool VideoDecoder::finished() const {
    return stream_ && stream_->finished();
}

void VideoDecoder::Rewind() {
    if (stream_) stream_->Rewind();
}

bool VideoDecoder::DecodeTo(double seconds, Texture& out, std::string& error) {
    return stream_ && stream_->DecodeTo(seconds, out, error);
}

}  // namespace engine
