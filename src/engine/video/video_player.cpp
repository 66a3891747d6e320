/*
 * Plays a video file against the unscaled frame time. Play opens the file and shows the first
 * picture, then Update advances the clock, decodes up to it and reports the end. Without a decoder
 * the clock and the end event still run, but no pictures are written. Failures end in Fail, which
 * stops playback and leaves the message for a later Update to deliver.
 */
#include "engine/video/video_player.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/raw_image.h"
#include "engine/video/media_probe.h"
#include "engine/video/video_decoder.h"

namespace engine {
namespace {
// Summed frame times fall a hair short of a clip's length.
constexpr double kEndSlack = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::DecodesFrames() const {
    // Auto skips decoding in a headless process.
    if (decode == Decode::Auto) return !Application::isHeadless();
    return decode == Decode::Frames;
}

void VideoPlayer::Fail(std::string message) {
    playing_ = false;
    length_ = 0;
    // Forgetting the opened file makes the next Play probe it again.
    openedUrl_.clear();
    decoder_.reset();
    Log::Error("VideoPlayer on '" + name() + "': " + message);
    // Moved only after the log line has used it. Listeners are called from Update, not from inside
    // Play.
    pendingError_ = std::move(message);
}

bool VideoPlayer::Open() {
    if (openedUrl_ == url && length_ > 0) return true;
    std::string error;
    auto info = ProbeMedia(url, error);
    if (!info) {
        Fail(error);
        return false;
    }
    if (!info->hasVideo) {
        Fail(url + " holds no video stream");
        return false;
    }
    decoder_.reset();
    if (DecodesFrames()) {
        decoder_ = std::make_unique<VideoDecoder>();
        if (!decoder_->Open(url, error)) {
            Fail(error);
            return false;
        }
    }
    length_ = info->duration;
    openedUrl_ = url;
    // An existing texture object is reused, so images already holding it show the new clip.
    if (!texture_) texture_ = std::make_shared<Texture>();
    texture_->path = url;
    texture_->width = info->width;
    texture_->height = info->height;
    return true;
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("VideoPlayer on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    if (url.empty()) {
        Fail("no file to play");
        return;
    }
    if (!Open()) return;
    time_ = 0;
    if (decoder_) {
        decoder_->Rewind();
        // The first picture at once: a target with no pixels yet would be drawn as a blank box.
        std::string error;
        // False with an empty error only means that no new picture was written, which is no
        // failure.
        if (!decoder_->DecodeTo(0, *texture_, error) && !error.empty()) {
            Fail(error);
            return;
        }
    }
    if (RawImage* image = targetImage.Get()) image->texture = texture_;
    playing_ = true;
    // Remembered so that Update does not add the delta of the frame in which Play was called.
    startFrame_ = World::Current().time().frameCount;
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    if (decoder_) decoder_->Rewind();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::ReleaseTexture() {
    if (!texture_) return;
    if (RawImage* image = targetImage.Get(); image && image->texture == texture_)
        image->texture = nullptr;
    // Other holders may keep the texture object alive, so its pixels are dropped explicitly; clear
    // alone would keep the capacity.
    texture_->rgba.clear();
    texture_->rgba.shrink_to_fit();
    texture_.reset();
}

void VideoPlayer::Update() {
    if (!pendingError_.empty()) {
        // Taken out before the call, so that an error raised by a listener, such as a failed Play,
        // is kept for the next Update.
        std::string message = std::move(pendingError_);
        pendingError_.clear();
        errorReceived.Invoke(this, message);
        return;
    }
    if (!playing_) return;
    const TimeState& t = World::Current().time();
    if (t.frameCount == startFrame_) return;  // runs from the frame after Play
    time_ += t.unscaledDeltaTime;
    // For a clip of 10 seconds, a time of 9.9999995 already counts as the end.
    const bool ended = time_ + kEndSlack >= length_;
    if (ended) time_ = length_;
    if (decoder_ && texture_) {
        std::string error;
        if (!decoder_->DecodeTo(time_, *texture_, error) && !error.empty()) {
            Fail(error);
            return;
        }
    }
    if (ended) {
        // Cleared before the event, so a listener can call Play to loop; otherwise Play would
        // return at once.
        playing_ = false;
        loopPointReached.Invoke(this);
    }
}

}  // namespace engine
