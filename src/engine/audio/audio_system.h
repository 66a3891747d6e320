#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

// Plays the world's audio sources. Play state and timing are kept here on the frame clock's real
// time (sound is not slowed by the time scale), so the silent backend behaves exactly like a
// device. The backend is chosen on first use: silent when headless, SDL2_mixer when a device
// opens, silent otherwise (with a warning).
class AudioSystem : public WorldSystem {
  public:
    static AudioSystem& current() { return World::Current().System<AudioSystem>(); }
    ~AudioSystem() override;

    AudioBackend& backend();
    // Replaces the backend (stopping what plays); for the front end and tests.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    // The listener's pause: every source holds its place until it is lifted.
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    void OnInput() override;

  private:
    friend class AudioSource;
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> active_;  // playing or paused
    bool listenerPaused_ = false;
};

// The global listener switches.
class AudioListener {
  public:
    static bool pause() { return AudioSystem::current().listenerPaused(); }
    static void SetPause(bool paused) { AudioSystem::current().SetListenerPaused(paused); }
};

}  // namespace engine
