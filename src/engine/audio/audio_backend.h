#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// Where sound goes. The audio system keeps the play state and timing itself; a backend only
// mirrors it on a device. Voices are ids the backend gives out; 0 means none.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual uint64_t Start(AudioClip& clip, bool loop, float gain) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetPaused(uint64_t voice, bool paused) = 0;
    virtual void SetGain(uint64_t voice, float gain) = 0;
};

// No device: every call succeeds and nothing is heard.
class SilentAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    uint64_t Start(AudioClip&, bool, float) override { return ++next_; }
    void Stop(uint64_t) override {}
    void SetPaused(uint64_t, bool) override {}
    void SetGain(uint64_t, float) override {}

  private:
    uint64_t next_ = 0;
};

// Where a backend that lives in a module reports errors it meets outside any call's result.
using AudioErrorSink = void (*)(const std::string& message);

// SDL2_mixer on the default output device, from the sound module (loaded on the first call); null
// with the reason when the module cannot load or no device opens.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace engine
