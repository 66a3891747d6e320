/*
 * Builds the fader and the sound object in code, and registers the kit's builders under template
 * paths for Resources::Instantiate. Registration has to come before anything in that world
 * instantiates one of these paths, the fade system included. The sound object has no path here; it
 * is made by calling BuildSoundController directly.
 */
#include "kilnworks/kit_templates.h"

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "kilnworks/fade_system.h"
#include "kilnworks/klw_game_settings.h"
#include "kilnworks/klw_rate_dialog.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/klw_store_manager.h"
#include "kilnworks/notification_toast.h"
#include "tidewell/core/tw_templates.h"

namespace ZelvikGames::Kilnworks {

using namespace engine;

GameObject* BuildFader() {
    // Starts opaque and blocking: no touch reaches a screen during the start-up fade-in, which
    // hands input back when it ends.
    return CreateCoverCanvas("Fader", kFaderSortingOrder, {0.0f, 0.0f, 0.0f, 1.0f});
}

GameObject* BuildSoundController() {
    GameObject* go = GameObject::Create("SFXController");
    auto mixer = std::make_shared<AudioMixer>("SoundMixer");
    // The groups are made first because the sources below are routed to them. Passing the
    // controller's own constants keeps both sides on the same values.
    auto musicGroup = mixer->AddGroup("Music", KLW_SFXController::kMusicVolume);
    auto sfxGroup = mixer->AddGroup("SFX", KLW_SFXController::kSFXVolume);
    // Music and effects need separate sources: one loops, the other plays once, and each feeds its
    // own mixer group so that they can be adjusted independently.
    AudioSource* music = go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.loop = true;
        s.outputAudioMixerGroup = musicGroup;
    });
    AudioSource* effects = go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.loop = false;
        s.outputAudioMixerGroup = sfxGroup;
    });
    // Added last, since it takes pointers to both sources. The set-up captures locals by
    // reference, so it must run before this function returns; the controller's copy of the shared
    // pointer then keeps the mixer alive.
    go->AddComponent<KLW_SFXController>([&](KLW_SFXController& c) {
        c.SoundFadeDuration = 0.5f;
        c.SplashScreen = AudioClip::Load("Audio/GameSplash");
        c.MenusMusic = AudioClip::Load("Audio/MenusMusic");
        c.GamePlayMusic = AudioClip::Load("Audio/GamePlayMusic");
        c.MenusMusicVolume = 0.7f;
        c.GamePlayVolume = 0.6f;
        c.LevelComplete = AudioClip::Load("Audio/LevelComplete");
        c.LevelFailed = AudioClip::Load("Audio/LevelFailed");
        c.CountDown = AudioClip::Load("Audio/CountDown");
        c.ButtonPress = AudioClip::Load("Audio/ButtonPress");
        c.VirtualItemPurchase = AudioClip::Load("Audio/VirtualItemPurchase");
        c.BGAudioSource = music;
        c.SFXAudioSource = effects;
        c.SoundMixer = mixer;
    });
    return go;
}

// Paths come from the classes that own the views, so changing a constant there changes the
// registration too.
void RegisterKitTemplates() {
    Resources::RegisterTemplate(FadeSystem::kFaderTemplate, BuildFader);
    Resources::RegisterTemplate(KLW_NotificationToast::kTemplate, BuildNotificationToast);
    Resources::RegisterTemplate(KLW_GameSettings::kTemplate, BuildGameSettings);
    Resources::RegisterTemplate(KLW_RateDialog::TemplatePath("Landscape"),
                                BuildRateDialogLandscape);
    Resources::RegisterTemplate(KLW_RateDialog::TemplatePath("Portrait"), BuildRateDialogPortrait);
    Resources::RegisterTemplate(KLW_StoreManager::kTemplate, BuildStore);
    Resources::RegisterTemplate(KLW_StoreManager::kButtonTemplate, BuildStoreButton);
    ZelvikGames::Tidewell::RegisterTidewellTemplates();
}

}  // namespace ZelvikGames::Kilnworks
