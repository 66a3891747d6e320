#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::~AudioSystem() {
    for (AudioSource* s : std::vector<AudioSource*>(active_)) s->Release();
}

AudioBackend& AudioSystem::backend() {
    if (!backend_) {
        if (!Application::isHeadless()) {
            std::string error;
            backend_ = OpenSdlMixerBackend(error);
            if (!backend_) Log::Warning("Audio: no output device (" + error + "); sound is silent");
        }
        if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    }
    return *backend_;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* s : std::vector<AudioSource*>(active_)) s->Stop();
    backend_ = std::move(backend);
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (AudioSource* s : active_)
        if (s->state_ == AudioSource::State::Playing) backend().SetPaused(s->voice_, paused);
}

void AudioSystem::Register(AudioSource* s) {
    if (std::find(active_.begin(), active_.end(), s) == active_.end()) active_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase(active_, s);
}

void AudioSystem::OnInput() {
    const double dt = World::Current().time().unscaledDeltaTime;
    // Copy: a source that ends leaves the list.
    for (AudioSource* s : std::vector<AudioSource*>(active_)) {
        const float gain = s->EffectiveGain();
        if (gain != s->appliedGain_) {
            s->appliedGain_ = gain;
            backend().SetGain(s->voice_, gain);
        }
        if (!listenerPaused_) s->Advance(dt);
    }
}

}  // namespace engine
