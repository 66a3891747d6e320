// The sound module: SDL2_mixer on the default output device. Self-contained: it calls nothing of
// the engine, so any program of ours can load it; errors go to the sink it is given.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

// A voice id carries its channel and a serial, so a stale id never touches a channel that has
// since been given to another sound.
class SdlMixerBackend final : public AudioBackend {
  public:
    explicit SdlMixerBackend(AudioErrorSink logError)
        : logError_(logError), serials_(kChannels, 0) {}
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl2_mixer"; }

    uint64_t Start(AudioClip& clip, bool loop, float gain) override {
        if (!clip.native) {
            Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
            if (!chunk) {
                logError_("Audio: cannot decode " + clip.file() + ": " + Mix_GetError());
                return 0;
            }
            clip.native = std::shared_ptr<void>(
                chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
        }
        auto* chunk = static_cast<Mix_Chunk*>(clip.native.get());
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;
        Mix_Volume(channel, ToVolume(gain));
        return (static_cast<uint64_t>(++serials_[static_cast<size_t>(channel)]) << 8) |
               static_cast<uint64_t>(channel);
    }

    void Stop(uint64_t voice) override {
        if (int c = Channel(voice); c >= 0) Mix_HaltChannel(c);
    }
    void SetPaused(uint64_t voice, bool paused) override {
        if (int c = Channel(voice); c >= 0) {
            if (paused)
                Mix_Pause(c);
            else
                Mix_Resume(c);
        }
    }
    void SetGain(uint64_t voice, float gain) override {
        if (int c = Channel(voice); c >= 0) Mix_Volume(c, ToVolume(gain));
    }

  private:
    static int ToVolume(float gain) {
        return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    int Channel(uint64_t voice) const {
        const int c = static_cast<int>(voice & 0xFF);
        if (voice == 0 || c >= kChannels) return -1;
        return serials_[static_cast<size_t>(c)] == (voice >> 8) ? c : -1;
    }

    AudioErrorSink logError_;
    std::vector<uint64_t> serials_;
};

}  // namespace
}  // namespace engine

extern "C" engine::AudioBackend* SkyOpenSdlMixerBackend(engine::AudioErrorSink logError,
                                                        std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(engine::kChannels);
    return new engine::SdlMixerBackend(logError);
}
