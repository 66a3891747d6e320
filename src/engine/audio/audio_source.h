#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

// Plays one clip at a time. States: stopped, playing, paused. A clip that does not loop stops at
// its end; Play restarts from the beginning. What is heard is volume times the output group's
// gain; both are read again every frame.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused (the listener's pause does not change it).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // What goes to the backend: volume times the group's gain, 0..1.
    float EffectiveGain() const;

  private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    void Advance(double dt);
    void Release();

    State state_ = State::Stopped;
    double time_ = 0;
    uint64_t voice_ = 0;
    float appliedGain_ = -1.0f;
    bool looping_ = false;  // as started
};

}  // namespace engine
