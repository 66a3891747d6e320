/*
 * Checks audio sources, the mixer, the listener pause and clip loading against three backends. The
 * silent one proves that state and timing work without a device, a recording one turns backend
 * calls into text to compare, and the SDL2_mixer one plays through a real library. The fixture
 * supplies a 0.5 s clip and a source that uses it; the timing figures in the tests follow from
 * that length. Backends are swapped with UseBackend before Play, so the voice starts on the one
 * under test.
 */
#include <cstdlib>
#include <fstream>

#include "../video/ffmpeg_tool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "test_world.h"
#include "wav_file.h"

using namespace engine;

namespace {

// Records what reaches the device.
class RecordingBackend final : public AudioBackend {
  public:
    // Borrowed, not owned: the vector must outlive this backend.
    std::vector<std::string>* calls;
    explicit RecordingBackend(std::vector<std::string>* c) : calls(c) {}
    const char* name() const override { return "recording"; }
    uint64_t Start(AudioClip& clip, bool loop, float gain) override {
        calls->push_back("start " + clip.name() + (loop ? " loop " : " once ") + Num(gain));
        // Voice ids count up from 1, so the first voice of a test appears as 1 in the recorded
        // lines.
        return ++next;
    }
    void Stop(uint64_t v) override { calls->push_back("stop " + std::to_string(v)); }
    void SetPaused(uint64_t v, bool p) override {
        calls->push_back((p ? "pause " : "resume ") + std::to_string(v));
    }
    void SetGain(uint64_t v, float g) override {
        calls->push_back("gain " + std::to_string(v) + " " + Num(g));
    }
    // Writes a gain as a whole percentage. Rounding rather than truncating keeps a product such as
    // 0.8 * 0.5 at "40" even if the float lies slightly below 0.4.
    static std::string Num(float g) {
        return std::to_string(static_cast<int>(std::lround(g * 100)));
    }
    uint64_t next = 0;
};

}  // namespace

class AudioTest : public WorldTest {
  protected:
    AudioTest() {
        WriteWav((dataDir / "tone.wav").string(), 0.5);
        clip = AudioClip::LoadFile((dataDir / "tone.wav").string());
        source = GameObject::Create("Music")->AddComponent<AudioSource>();
        source->clip = clip;
    }
    // A recording backend writes into `calls`: hand the world a silent one before they go.
    ~AudioTest() override {
        // C++ destroys the members here before the WorldTest base, so a recording backend still in
        // use during the base's teardown would write to a vector that is gone.
        AudioSystem::current().UseBackend(std::make_unique<SilentAudioBackend>());
    }
    std::vector<std::string> calls;
    std::shared_ptr<AudioClip> clip;
    // Belongs to its GameObject; the pointer is invalid once that object has been destroyed.
    AudioSource* source;
};

TEST_F(AudioTest, ClipLengthComesFromTheFile) {
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_STREQ(AudioSystem::current().backend().name(), "silent");
}

TEST_F(AudioTest, SilentBackendKeepsTheStateMachineAndTiming) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.2);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    RunFor(1.0);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    source->Pause();  // twice: no change
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());

    // The time scale does not slow sound.
    Time::SetTimeScale(0.01f);
    // 0.2 s were already played, so 0.3 s more reaches the 0.5 s length. Were the time scale
    // applied, just 0.003 s would be added and the source would still be playing.
    RunFor(0.3);
    EXPECT_FALSE(source->isPlaying());  // ended at the clip's length
    EXPECT_EQ(source->time(), 0.0f);
    source->UnPause();  // nothing to resume after the end
    EXPECT_FALSE(source->isPlaying());

    // Looping runs on past the end; Play restarts from the beginning.
    source->loop = true;
    source->Play();
    // 1.2 s over a 0.5 s clip is two full passes with 0.2 s left over, the time expected below.
    RunFor(1.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    source->UnPause();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceInPlace) {
    AudioSystem::current().UseBackend(std::make_unique<RecordingBackend>(&calls));
    source->Play();
    RunFor(0.1);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    RunFor(2.0);
    // The listener pause is separate from the source's own state, so isPlaying stays true while
    // time stands still.
    EXPECT_TRUE(source->isPlaying());  // still playing, only held
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    // Paused under the listener pause, then the pause lifted: the source stays paused.
    source->Pause();
    AudioListener::SetPause(false);
    source->UnPause();
    RunFor(0.1);
    // 0.1 s before the hold plus 0.1 s after it; the 2 s in between do not count.
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    // The voice gets a pause for the listener and another for the source, but a single resume,
    // since the two holds overlap and sound returns once both are lifted.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"start tone once 100", "pause 1", "pause 1", "resume 1"}));
}

TEST_F(AudioTest, MixerParametersAreLinearGainsOnTheirGroup) {
    AudioSystem::current().UseBackend(std::make_unique<RecordingBackend>(&calls));
    AudioMixer mixer("SoundMixer");
    auto music = mixer.AddGroup("Music", "MusicVolume");
    auto sfx = mixer.AddGroup("SFX", "SFXVolume");
    EXPECT_EQ(mixer.FindGroup("SFX"), sfx);
    source->outputAudioMixerGroup = music;
    source->volume = 0.8f;

    float v = 0;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", v));
    EXPECT_EQ(v, 1.0f);  // full by default
    // Parameters are known by the names given to AddGroup, so "Master" is refused for writing and
    // for reading.
    EXPECT_FALSE(mixer.SetFloat("Master", 0.5f));
    EXPECT_FALSE(mixer.GetFloat("Master", v));
    // NaN is refused outright, unlike the too large value further down, which is accepted and
    // limited.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));

    source->Play();
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", 0.5f));
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", 0.0f));  // another group: no effect here
    // Gain changes reach the backend when a frame runs, so each step below is followed by one; two
    // changes without a frame between them could merge into one line.
    RunFrames(1);
    // Source volume times group gain: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.4f);
    mixer.SetFloat("MusicVolume", 0.0f);
    RunFrames(1);
    mixer.SetFloat("MusicVolume", 7.0f);  // held to full
    RunFrames(1);
    // Clearing returns the parameter to its default of full, so the volume of 0.25 comes through
    // as 25.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    source->volume = 0.25f;
    RunFrames(1);
    // Start at 80 is the volume with the group at full. Then 0.8 * 0.5 gives 40, a zero group
    // gives 0, 7 limited to 1 gives 80, and 0.25 * 1 gives 25. The SFX change leaves no line.
    EXPECT_EQ(calls, (std::vector<std::string>{"start tone once 80", "gain 1 40", "gain 1 0",
                                               "gain 1 80", "gain 1 25"}));
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesStop) {
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play"));
    source->SetEnabled(true);
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().SetActive(true);
    // Started again so that destruction meets a source that is playing.
    source->Play();
    // The handle can be asked whether its source still exists, which the raw pointer cannot once
    // the object is gone.
    Handle<AudioSource> handle(source);
    Destroy(&source->gameObject());
    RunFrames(2);  // the system let go of it with the object: no dangling source in its list
    EXPECT_FALSE(handle);
}

TEST_F(AudioTest, ClipsLoadFromAssetsAndBadFilesLogAnError) {
    std::filesystem::create_directories(dataDir / "Audio");
    WriteWav((dataDir / "Audio" / "click.wav").string(), 0.1);
    // Plain text under a sound extension: the file is found, so the failure comes from reading its
    // content, and the error has to name the file.
    std::ofstream(dataDir / "Audio" / "broken.ogg") << "not a sound at all";
    Resources::SetRoot(dataDir.string());

    auto click = AudioClip::Load("Audio/click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_NEAR(click->length(), 0.1f, 1e-3);
    // The name works with or without its extension.
    EXPECT_TRUE(AudioClip::Load("Audio/click.wav"));
    EXPECT_FALSE(AudioClip::Load("Audio/missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Audio/missing' not found"));
    EXPECT_FALSE(AudioClip::Load("Audio/broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.ogg"));
}

// SDL2_mixer through SDL's dummy output driver, which needs no sound card.
TEST_F(AudioTest, SdlMixerBackendPlaysThroughADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    // SDL reads SDL_AUDIODRIVER when its audio starts, so the variable has to be set before the
    // backend is opened.
    auto backend = OpenSdlMixerBackend(error);
    ASSERT_TRUE(backend) << error;
    AudioSystem::current().UseBackend(std::move(backend));
    EXPECT_STREQ(AudioSystem::current().backend().name(), "sdl2_mixer");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(clip->native);  // decoded by the mixer
    source->volume = 0.5f;
    RunFor(0.2);
    source->Pause();
    source->UnPause();
    // 0.2 s and 0.4 s together exceed the 0.5 s clip, so the source must have ended despite the
    // pause and resume between them.
    RunFor(0.4);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, OggClipsLoadAndDecodeThroughTheMixer) {
    const std::string ogg = (dataDir / "loop.ogg").string();
    // Generates a 0.3 s sine tone, which needs an ffmpeg with the libvorbis encoder; without it
    // the test fails here.
    ASSERT_TRUE(RunFfmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=330:duration=0.3", "-c:a", "libvorbis", ogg}));
    auto loopClip = AudioClip::LoadFile(ogg);
    ASSERT_TRUE(loopClip);
    // A looser tolerance than for the WAV clips, since this file has been through a lossy encoder.
    EXPECT_NEAR(loopClip->length(), 0.3f, 0.02f);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = OpenSdlMixerBackend(error);
    ASSERT_TRUE(backend) << error;
    AudioSystem::current().UseBackend(std::move(backend));
    source->clip = loopClip;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(loopClip->native);
    // More than three passes of the 0.3 s clip, so playback can still be on just because it loops.
    RunFor(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ::unsetenv("SDL_AUDIODRIVER");
}
