#pragma once
// The game kit's one sound component for the run: a music source, an effects source and a mixer
// whose exposed "MusicVolume" and "SFXVolume" parameters are linear gains (0 silent, 1 full), the
// unit of the stored volumes and of the settings panel's sliders. The first instance is kept
// across scene changes; a later copy destroys its own object.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "kilnworks/generic_enums.h"

namespace ZelvikGames::Kilnworks {

class KLW_SFXController : public engine::Component {
  public:
    using SoundType = ZelvikInteractive::Kilnworks::Generic::SoundType;
    enum class FadeType : int32_t { In = 0, Out = 1 };

    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSFXVolume = "SFXVolume";

    // The live instance, or null.
    static KLW_SFXController* Instance() { return instance_.Get(); }

    // Scene settings.
    float SoundFadeDuration = 0.5f;  // the timer of each half of a cross-fade
    std::shared_ptr<engine::AudioClip> SplashScreen;
    std::shared_ptr<engine::AudioClip> MenusMusic;
    std::shared_ptr<engine::AudioClip> GamePlayMusic;
    float MenusMusicVolume = 1.0f;
    float GamePlayVolume = 1.0f;  // where both halves of a cross-fade head
    std::shared_ptr<engine::AudioClip> LevelComplete;
    std::shared_ptr<engine::AudioClip> LevelFailed;
    std::shared_ptr<engine::AudioClip> CountDown;
    std::shared_ptr<engine::AudioClip> ButtonPress;
    std::shared_ptr<engine::AudioClip> VirtualItemPurchase;
    engine::Handle<engine::AudioSource> BGAudioSource;
    engine::Handle<engine::AudioSource> SFXAudioSource;
    std::shared_ptr<engine::AudioMixer> SoundMixer;
    // The menu loop is playing and must not be restarted.
    bool Initialized = false;

    void Awake() override;

    void Initialize();
    // The stored volumes of SaveData::Instance into the mixer.
    void LoadDefaultVolumes();
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void PlayMusicLoop(SoundType audioType);
    void CrossFadeMusicLoop(SoundType audioType);
    void PauseMusicLoop();
    void ResumMusicLoop();
    void StopMusicLoop();
    void PlaySingleSFX(SoundType audioType);
    // The music source plays that loop, or a cross-fade is on its way to it.
    bool IsMusicCurrentOrPending(SoundType audioType) const;

  private:
    engine::Routine StartFade(float timer, FadeType fadeType,
                              std::shared_ptr<engine::AudioClip> clip);
    void SetMixer(const char* parameter, float value);

    // The loop the latest cross-fade is heading for, until its fade-in ends.
    std::shared_ptr<engine::AudioClip> fadeTarget_;
    static inline engine::Handle<KLW_SFXController> instance_;
};

}  // namespace ZelvikGames::Kilnworks
