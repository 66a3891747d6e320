/*
 * Tracks a clip's play state and time by itself and mirrors each change to a backend voice. Play
 * registers the source with the audio system, and Release unregisters it and resets the state
 * whichever way playback ends.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Summed frame times fall a hair short of a clip's length.
constexpr double kEndSlack = 1e-6;
}  // namespace

float AudioSource::EffectiveGain() const {
    // NaN would pass through clamp, so it counts as silence.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return v * (outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    // Comes before the clip test, so Play without a clip still ends the current sound.
    Stop();
    if (!clip) return;
    AudioSystem& sys = AudioSystem::current();
    // Fixed for this playback; changing loop takes effect at the next Play.
    looping_ = loop;
    appliedGain_ = EffectiveGain();
    voice_ = sys.backend().Start(*clip, looping_, appliedGain_);
    // Under a listener pause the voice starts held, though the source counts as playing.
    if (sys.listenerPaused()) sys.backend().SetPaused(voice_, true);
    time_ = 0;
    state_ = State::Playing;
    sys.Register(this);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    AudioSystem::current().backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    AudioSystem& sys = AudioSystem::current();
    // While the listener is paused only the state changes; the voice stays held.
    if (!sys.listenerPaused()) sys.backend().SetPaused(voice_, false);
}

void AudioSource::Stop() {
    // Makes repeated calls harmless, as when OnDestroy follows OnDisable.
    if (state_ == State::Stopped) return;
    AudioSystem& sys = AudioSystem::current();
    sys.backend().Stop(voice_);
    Release();
}

// Forgets the voice without touching the backend (it is going away, or the voice ended).
void AudioSource::Release() {
    state_ = State::Stopped;
    voice_ = 0;
    time_ = 0;
    // The world or its audio system may already be gone during teardown.
    if (AudioSystem* sys =
            World::HasCurrent() ? World::Current().FindSystem<AudioSystem>() : nullptr)
        sys->Unregister(this);
}

void AudioSource::Advance(double dt) {
    if (state_ != State::Playing || !clip) return;
    const double length = clip->lengthSeconds();
    time_ += dt;
    if (time_ + kEndSlack < length) return;
    if (looping_ && length > 0) {
        // Carries the overshoot into the next lap: 2.1 seconds into a 2 second clip becomes about
        // 0.1.
        time_ = std::fmod(time_ + kEndSlack, length);
        return;
    }
    Stop();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
