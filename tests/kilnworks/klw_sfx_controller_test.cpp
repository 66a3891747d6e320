/*
 * Plays the first scene's sound controller through its public calls and checks the result on two
 * audio sources, one for music and one for effects, and on the mixer. The fixture enters the
 * scene, takes the controller that comes with it, and every test works on that one object. Timed
 * behaviour is tested by running world frames and reading clip, volume and play position
 * afterwards. The controller's Initialized flag ties several tests together: it is set when the
 * menu loop starts, and cleared by a stop or by a fade to the gameplay loop.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/audio/audio_system.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_sfx_controller.h"
#include "kilnworks/save_data.h"
#include "kit_fixture.h"

using namespace ZelvikGames::Kilnworks;
using engine::AudioSource;
using engine::Time;
using ZelvikInteractive::Kilnworks::Generic::SoundType;

namespace {

// The first scene's sound object, as the game ships it.
class SFXControllerTest : public KitTest {
  protected:
    // The scene has to be entered first, because the controller comes with it. The pointer is
    // borrowed, not owned.
    SFXControllerTest() {
        EnterScene("SplashScreen");
        sfx = KLW_SFXController::Instance();
    }

    AudioSource& Music() { return *sfx->BGAudioSource; }
    AudioSource& Effects() { return *sfx->SFXAudioSource; }
    // Starts from -1, a value no test expects, so a name the mixer doesn't know fails both here
    // and in the caller's comparison.
    float Mixer(const char* name) {
        float v = -1;
        EXPECT_TRUE(sfx->SoundMixer->GetFloat(name, v));
        return v;
    }

    // Music volume and clip of every frame until the cross-fade routine has ended.
    struct Sample {
        // Real seconds from just before the fade was requested to the end of the sampled frame.
        double real;
        float volume;
        const engine::AudioClip* clip;
    };
    // Detects the end of the fade by the routine count falling back to its value before the call,
    // so no other routine may start or end meanwhile. A fade that finishes inside the call gives
    // an empty result.
    std::vector<Sample> RecordCrossFade(SoundType type) {
        std::vector<Sample> out;
        const size_t routines = world().RoutineCount();
        const double start = Time::realtimeSinceStartupAsDouble();
        sfx->CrossFadeMusicLoop(type);
        // The cap of 2000 frames turns a fade that never ends into a failed count check below
        // instead of a hang.
        for (int i = 0; i < 2000 && world().RoutineCount() > routines; ++i) {
            RunFrames(1);
            out.push_back(
                {Time::realtimeSinceStartupAsDouble() - start, Music().volume, Music().clip.get()});
        }
        EXPECT_EQ(world().RoutineCount(), routines);
        return out;
    }

    KLW_SFXController* sfx = nullptr;
};

TEST_F(SFXControllerTest, TheFirstSceneCarriesAWiredSoundController) {
    ASSERT_NE(sfx, nullptr);
    EXPECT_TRUE(GameManager::IsSFXControllerAvailable());
    for (const auto& clip :
         {sfx->SplashScreen, sfx->MenusMusic, sfx->GamePlayMusic, sfx->LevelComplete,
          sfx->LevelFailed, sfx->CountDown, sfx->ButtonPress, sfx->VirtualItemPurchase}) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.0f) << clip->name();
    }
    EXPECT_TRUE(Music().loop);
    EXPECT_FALSE(Effects().loop);
    EXPECT_FLOAT_EQ(sfx->SoundFadeDuration, 0.5f);
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 1.0f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 1.0f);
    EXPECT_LE(sfx->GamePlayVolume, 1.0f);
    EXPECT_LE(sfx->MenusMusicVolume, 1.0f);
}

TEST_F(SFXControllerTest, VolumesAreLinearGainsOnTheirOwnSource) {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->MusicVolume = 0.25f;
    SaveData::Instance->SFXVolume = 0.5f;
    sfx->LoadDefaultVolumes();
    EXPECT_FLOAT_EQ(Mixer("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 0.5f);

    // The audible gain is the source's own volume times its mixer volume: 0.8 * 0.25 = 0.2 for
    // music, 1.0 * 0.5 = 0.5 for effects.
    Music().volume = 0.8f;
    Effects().volume = 1.0f;
    EXPECT_FLOAT_EQ(Music().EffectiveGain(), 0.2f);
    EXPECT_FLOAT_EQ(Effects().EffectiveGain(), 0.5f);

    // Moves only the mixer side. The music source keeps its 0.8, so full mixer volume gives 0.8 *
    // 1.0.
    sfx->SetMusicVolume(1.0f);
    sfx->SetSFXVolume(0.0f);
    EXPECT_FLOAT_EQ(Music().EffectiveGain(), 0.8f);
    EXPECT_FLOAT_EQ(Effects().EffectiveGain(), 0.0f);
}

TEST_F(SFXControllerTest, TheMenuLoopRunsOnAcrossMenuScreensAndRestartsAfterAStop) {
    sfx->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(sfx->Initialized);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip, sfx->MenusMusic);
    EXPECT_FLOAT_EQ(Music().volume, sfx->MenusMusicVolume);

    EnterScene("MainMenu");
    RunFor(1.0);
    // A marker value: starting the menu loop sets the volume to MenusMusicVolume, so 0.3 surviving
    // the next call shows that the call left the running loop alone.
    Music().volume = 0.3f;
    EnterScene("LevelSelection");
    sfx->PlayMusicLoop(SoundType::MenusMusic);  // the next menu screen
    EXPECT_GT(Music().time(), 0.9f);
    EXPECT_FLOAT_EQ(Music().volume, 0.3f);

    // Other types leave the music alone.
    for (SoundType t : {SoundType::GameSplash, SoundType::LevelComplete, SoundType::ButtonPressed})
        sfx->PlayMusicLoop(t);
    EXPECT_EQ(Music().clip, sfx->MenusMusic);
    EXPECT_GT(Music().time(), 0.9f);

    // The gameplay loop switches the clip only.
    sfx->PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(Music().clip, sfx->GamePlayMusic);
    EXPECT_FLOAT_EQ(Music().volume, 0.3f);
    EXPECT_TRUE(sfx->Initialized);

    // End of a level: the next menu screen starts the menu loop afresh.
    sfx->StopMusicLoop();
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_FALSE(sfx->Initialized);
    sfx->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_EQ(Music().clip, sfx->MenusMusic);
    EXPECT_FLOAT_EQ(Music().time(), 0.0f);
    EXPECT_FLOAT_EQ(Music().volume, sfx->MenusMusicVolume);
}

TEST_F(SFXControllerTest, PauseAndResumeHoldThePlace) {
    sfx->PlayMusicLoop(SoundType::MenusMusic);
    RunFor(0.5);
    sfx->PauseMusicLoop();
    // Read after the pause, so the second that follows must add nothing, and the half second after
    // resuming must add 0.5 to exactly this position, give or take a frame.
    const float at = Music().time();
    RunFor(1.0);
    EXPECT_TRUE(Music().isPaused());
    EXPECT_FLOAT_EQ(Music().time(), at);
    sfx->ResumMusicLoop();
    RunFor(0.5);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_NEAR(Music().time(), at + 0.5f, 0.02f);
}

// Each half: about 1 s of real time for timers up to 1 s, about the timer beyond, also with the
// game slowed to 0.01.
TEST_F(SFXControllerTest, ACrossFadeTakesTheMusicDownToTheGameplayVolumeAndBackUp) {
    struct Case {
        float timer;
        // Expected real seconds for each half of the fade, out and in.
        double half;
    };
    for (const Case c : {Case{0.5f, 1.0}, Case{1.0f, 1.0}, Case{2.0f, 2.0}}) {
        SCOPED_TRACE(c.timer);
        // At this scale a fade counted in game time would take a hundred times as long and miss
        // the expected halves by far.
        Time::SetTimeScale(0.01f);
        sfx->SoundFadeDuration = c.timer;
        sfx->GamePlayVolume = 0.6f;
        sfx->PlayMusicLoop(SoundType::MenusMusic);
        // Set after the loop has started, since starting it writes MenusMusicVolume over the
        // source's volume.
        Music().volume = 1.0f;

        const auto samples = RecordCrossFade(SoundType::GamePlayMusic);
        ASSERT_FALSE(samples.empty());
        // Index of the first frame on the gameplay clip. It splits the samples into the fade out
        // before it and the fade in from it onwards.
        size_t sw = 0;
        while (sw < samples.size() && samples[sw].clip != sfx->GamePlayMusic.get()) ++sw;
        ASSERT_LT(sw, samples.size());

        // Out: from near 1 down to 0.6 on the menu clip.
        EXPECT_GT(samples.front().volume, 0.9f);
        // Volume may stay level or fall but not rise; the 1e-6 absorbs float rounding.
        for (size_t i = 0; i < sw; ++i) {
            EXPECT_EQ(samples[i].clip, sfx->MenusMusic.get());
            if (i > 0) {
                EXPECT_LE(samples[i].volume, samples[i - 1].volume + 1e-6f);
            }
        }
        // The way out stops at GamePlayVolume, not at silence. The drop to near 0 comes with the
        // change of clip.
        EXPECT_NEAR(samples[sw - 1].volume, 0.6f, 1e-5f);
        EXPECT_NEAR(samples[sw].real, c.half, 0.1);

        // In: from near 0 up to 0.6 on the gameplay clip, playing.
        EXPECT_LT(samples[sw].volume, 0.1f);
        for (size_t i = sw + 1; i < samples.size(); ++i)
            EXPECT_GE(samples[i].volume, samples[i - 1].volume - 1e-6f);
        EXPECT_NEAR(samples.back().volume, 0.6f, 1e-5f);
        // The tolerance doubles because both halves add their error: with a timer of 2.0 the
        // switch is due at 1.9 to 2.1 s and the end at 3.8 to 4.2 s.
        EXPECT_NEAR(samples.back().real, 2 * c.half, 0.2);
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_FALSE(sfx->Initialized);
        sfx->StopMusicLoop();
    }
}

// Mended: a timer of 0 or less would divide by zero and never end.
TEST_F(SFXControllerTest, ACrossFadeWithoutADurationAppliesAtOnce) {
    for (const float timer : {0.0f, -1.0f}) {
        SCOPED_TRACE(timer);
        sfx->SoundFadeDuration = timer;
        sfx->GamePlayVolume = 0.6f;
        sfx->PlayMusicLoop(SoundType::MenusMusic);
        const size_t routines = world().RoutineCount();
        sfx->CrossFadeMusicLoop(SoundType::GamePlayMusic);
        // No frame has run since the call, so clip, play state and volume must all be in place
        // when it returns, with no routine left behind.
        EXPECT_EQ(world().RoutineCount(), routines);
        EXPECT_EQ(Music().clip, sfx->GamePlayMusic);
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_FLOAT_EQ(Music().volume, 0.6f);
        sfx->StopMusicLoop();
    }
}

TEST_F(SFXControllerTest, ACrossFadeToANonMusicTypeLeavesTheMusicSilent) {
    sfx->PlayMusicLoop(SoundType::MenusMusic);
    // The samples are not needed, but the helper still checks that the routine ends.
    RecordCrossFade(SoundType::LevelComplete);
    EXPECT_FALSE(Music().clip);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(sfx->Initialized);  // only the gameplay loop clears it
}

TEST_F(SFXControllerTest, SingleEffectsPlayTheirClipAndCutEachOtherOff) {
    struct Case {
        SoundType type;
        // A pointer to member lets the table name a clip field; it is resolved against the live
        // controller in the loop.
        std::shared_ptr<engine::AudioClip> KLW_SFXController::*clip;
    };
    for (const Case c :
         {Case{SoundType::GameSplash, &KLW_SFXController::SplashScreen},
          Case{SoundType::LevelComplete, &KLW_SFXController::LevelComplete},
          Case{SoundType::LevelFailed, &KLW_SFXController::LevelFailed},
          Case{SoundType::ButtonPressed, &KLW_SFXController::ButtonPress},
          Case{SoundType::CountDown, &KLW_SFXController::CountDown},
          Case{SoundType::VirtualItemPurchased, &KLW_SFXController::VirtualItemPurchase}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Puts the source 0.1 s into another clip first, so position 0 afterwards proves a
        // restart. In the LevelFailed row the clip stays the same and the position alone shows it.
        sfx->PlaySingleSFX(SoundType::LevelFailed);
        RunFor(0.1);
        sfx->PlaySingleSFX(c.type);
        EXPECT_EQ(Effects().clip, sfx->*c.clip);
        EXPECT_TRUE(Effects().isPlaying());
        EXPECT_FLOAT_EQ(Effects().time(), 0.0f);
    }

    // Music types replay the last clip from its start.
    for (SoundType t : {SoundType::MenusMusic, SoundType::GamePlayMusic}) {
        sfx->PlaySingleSFX(SoundType::CountDown);
        RunFor(0.1);
        sfx->PlaySingleSFX(t);
        EXPECT_EQ(Effects().clip, sfx->CountDown);
        EXPECT_FLOAT_EQ(Effects().time(), 0.0f);
    }
    EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SFXControllerTest, TheFirstControllerIsKeptAndALaterCopyRemovesItself) {
    sfx->PlayMusicLoop(SoundType::MenusMusic);
    EnterScene("SplashScreen");  // a second copy comes with the scene
    EXPECT_EQ(KLW_SFXController::Instance(), sfx);
    EXPECT_EQ(CountObjects("SFXController"), 1);
    // One music and one effects source: the later copy's sources must be gone as well, not just
    // its object.
    EXPECT_EQ(engine::FindObjectsOfType<AudioSource>().size(), 2u);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip, sfx->MenusMusic);

    // Availability and instance are checked with no frame in between, so destruction must clear
    // both at once. Nothing reads sfx after this.
    engine::Destroy(&sfx->gameObject());
    EXPECT_FALSE(GameManager::IsSFXControllerAvailable());
    EXPECT_EQ(KLW_SFXController::Instance(), nullptr);
}

}  // namespace
