#include "kilnworks/klw_sfx_controller.h"

#include <algorithm>

#include "kilnworks/save_data.h"

namespace ZelvikGames::Kilnworks {

using engine::AudioClip;
using engine::AudioSource;

namespace {
// Below any frame's length, above the rounding of summed frame times.
constexpr double kWaitSlack = 1e-4;
}  // namespace

void KLW_SFXController::Awake() {
    if (instance_) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (!BGAudioSource || !SFXAudioSource)
        engine::Log::Warning("KLW_SFXController: an audio source has not been assigned");
    if (!SoundMixer) engine::Log::Warning("KLW_SFXController: no sound mixer has been assigned");
}

void KLW_SFXController::Initialize() {
    LoadDefaultVolumes();
}

void KLW_SFXController::LoadDefaultVolumes() {
    const SaveData* data = SaveData::Instance.get();
    if (!data) return;  // nothing loaded yet: the mixer keeps its values
    SetMixer(kMusicVolume, data->MusicVolume);
    SetMixer(kSFXVolume, data->SFXVolume);
}

void KLW_SFXController::SetMusicVolume(float volume) {
    SetMixer(kMusicVolume, volume);
}

void KLW_SFXController::SetSFXVolume(float volume) {
    SetMixer(kSFXVolume, volume);
}

void KLW_SFXController::SetMixer(const char* parameter, float value) {
    if (SoundMixer) SoundMixer->SetFloat(parameter, value);
}

void KLW_SFXController::PlayMusicLoop(SoundType audioType) {
    AudioSource* music = BGAudioSource.Get();
    if (!music) return;
    if (audioType == SoundType::GamePlayMusic) {
        music->clip = GamePlayMusic;
        music->Play();
    } else if (audioType == SoundType::MenusMusic && !Initialized) {
        Initialized = true;
        music->volume = MenusMusicVolume;
        music->clip = MenusMusic;
        music->Play();
    }
}

void KLW_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    std::shared_ptr<AudioClip> clip;
    if (audioType == SoundType::GamePlayMusic) {
        clip = GamePlayMusic;
        Initialized = false;
    } else if (audioType == SoundType::MenusMusic) {
        clip = MenusMusic;
    }
    fadeTarget_ = clip;
    StartCoroutine(StartFade(SoundFadeDuration, FadeType::Out, std::move(clip)));
}

// Each step adds step x one frame's real time to the progress and then waits that long (at least
// a frame), so a half lasts about 1 s for timers up to 1 s and about the timer beyond.
engine::Routine KLW_SFXController::StartFade(float timer, FadeType fadeType,
                                             std::shared_ptr<AudioClip> clip) {
    const float start = fadeType == FadeType::In ? 0.0f : 1.0f;
    if (timer > 0.0f) {
        const float step = 1.0f / timer;
        float progress = 0.0f;
        do {
            const float frame = engine::Time::unscaledDeltaTime();
            progress += step * frame;
            if (AudioSource* music = BGAudioSource.Get())
                music->volume = start + std::clamp(progress, 0.0f, 1.0f) * (GamePlayVolume - start);
            // Real seconds, measured in double: a float wait of an exact number of frames
            // would round past the last of them and take a frame more.
            const double until = engine::Time::realtimeSinceStartupAsDouble() +
                                 static_cast<double>(step) * static_cast<double>(frame);
            co_await engine::WaitUntil([until] {
                return engine::Time::realtimeSinceStartupAsDouble() >= until - kWaitSlack;
            });
        } while (progress <= 1.0f);
    } else if (AudioSource* music = BGAudioSource.Get()) {
        // No duration (or not a number): the half applies at once.
        music->volume = GamePlayVolume;
    }
    if (fadeType == FadeType::Out) {
        if (AudioSource* music = BGAudioSource.Get()) {
            music->clip = clip;
            music->Play();
        }
        StartCoroutine(StartFade(SoundFadeDuration, FadeType::In, std::move(clip)));
    } else if (fadeTarget_ == clip) {
        fadeTarget_.reset();
    }
}

bool KLW_SFXController::IsMusicCurrentOrPending(SoundType audioType) const {
    std::shared_ptr<AudioClip> clip;
    if (audioType == SoundType::GamePlayMusic) clip = GamePlayMusic;
    if (audioType == SoundType::MenusMusic) clip = MenusMusic;
    if (!clip) return false;
    if (fadeTarget_ == clip) return true;
    const AudioSource* music = BGAudioSource.Get();
    return music && music->clip == clip && (music->isPlaying() || music->isPaused());
}

void KLW_SFXController::PauseMusicLoop() {
    if (AudioSource* music = BGAudioSource.Get()) music->Pause();
}

void KLW_SFXController::ResumMusicLoop() {
    if (AudioSource* music = BGAudioSource.Get()) music->UnPause();
}

void KLW_SFXController::StopMusicLoop() {
    Initialized = false;
    if (AudioSource* music = BGAudioSource.Get()) music->Stop();
}

void KLW_SFXController::PlaySingleSFX(SoundType audioType) {
    AudioSource* sfx = SFXAudioSource.Get();
    if (!sfx) return;
    switch (audioType) {
        case SoundType::GameSplash:
            sfx->clip = SplashScreen;
            break;
        case SoundType::LevelComplete:
            sfx->clip = LevelComplete;
            break;
        case SoundType::LevelFailed:
            sfx->clip = LevelFailed;
            break;
        case SoundType::ButtonPressed:
            sfx->clip = ButtonPress;
            break;
        case SoundType::CountDown:
            sfx->clip = CountDown;
            break;
        case SoundType::VirtualItemPurchased:
            sfx->clip = VirtualItemPurchase;
            break;
        default:
            break;  // the source replays its current clip
    }
    sfx->Play();
}

}  // namespace ZelvikGames::Kilnworks
