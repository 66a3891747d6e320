/*
 * Plays short generated clips through the video player and checks its events, textures and errors
 * against a known length, size and frame rate. The fixture makes the clip with the ffmpeg tool,
 * then builds a player that shows its picture on an image component. Playing a clip must raise the
 * end event at the clip's length on real time, while a file that cannot be played must raise an
 * error event and no end event. The last two tests also use the decoder and the media probe
 * directly, without a player.
 */
#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/ui/raw_image.h"
#include "engine/video/media_probe.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "ffmpeg_tool.h"
#include "test_world.h"

using namespace engine;

class VideoTest : public WorldTest {
  protected:
    // A 32x24 test pattern, 10 frames a second, half a second long.
    std::string MakeClip() {
        // The clip lies in the test's data directory. Half a second at 10 frames a second makes 5
        // frames, a number the decoder test relies on.
        const std::string path = (dataDir / "clip.mp4").string();
        // EXPECT rather than ASSERT, because a fatal assertion may only stand in a function that
        // returns void. The sides 32 and 24 are both even, as yuv420p halves them for its colour
        // planes.
        EXPECT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=32x24:rate=10:duration=0.5",
                               "-c:v", "mpeg4", "-pix_fmt", "yuv420p", path}))
            << "the ffmpeg tool (package ffmpeg, see scripts/setup) makes the test clip";
        return path;
    }
    // Url and target image are set in the AddComponent callback. Each call also points the
    // fixture's image at the new player's one, so a test that makes several players sees only the
    // latest.
    VideoPlayer* MakePlayer(const std::string& url) {
        GameObject* go = GameObject::Create("Spotlight");
        image = go->AddComponent<RawImage>();
        return go->AddComponent<VideoPlayer>([&](VideoPlayer& p) {
            p.url = url;
            p.targetImage = image;
        });
    }
    RawImage* image = nullptr;
};

TEST_F(VideoTest, EndEventComesAtTheClipLength) {
    VideoPlayer* player = MakePlayer(MakeClip());
    std::vector<double> ends;
    player->loopPointReached.Add([&](VideoPlayer*) { ends.push_back(Time::unscaledTime()); });
    player->Play();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->length(), 0.5, 1e-3);
    EXPECT_EQ(image->texture, player->texture());
    EXPECT_EQ(player->texture()->width, 32);

    // Real time: a low time scale does not stretch it.
    Time::SetTimeScale(0.01f);
    // At this scale 0.45 real seconds are only 0.0045 game seconds, so a player that counted game
    // time would miss the end checked below.
    RunFor(0.45);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(ends.empty());
    RunFor(0.1);
    EXPECT_FALSE(player->isPlaying());
    ASSERT_EQ(ends.size(), 1u);
    // The end is noticed on a frame, so it may come up to one frame of 1/60 s late.
    EXPECT_NEAR(ends[0], 0.5, 1.0 / 60 + 1e-6);
    RunFor(1.0);
    EXPECT_EQ(ends.size(), 1u);

    // Stop mid-way: no end event; Play starts over.
    player->Play();
    RunFor(0.2);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    RunFor(1.0);
    EXPECT_EQ(ends.size(), 1u);
    player->Play();
    RunFor(0.5);
    EXPECT_EQ(ends.size(), 2u);

    // Releasing must clear the image as well as the player, or the image would go on showing the
    // old texture.
    player->ReleaseTexture();
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(VideoTest, MissingOrBrokenFilesRaiseAReadableError) {
    std::ofstream(dataDir / "broken.mp4") << "this is not a video";
    struct Case {
        const char* name;
        std::string url;
        const char* message;
    };
    // Each message is only a fragment, looked for in both the error event and the log. The garbage
    // case asks just for the file name, so the wording of the reason stays free.
    const Case cases[] = {
        {"missing", (dataDir / "nowhere.mp4").string(), "file not found"},
        {"garbage", (dataDir / "broken.mp4").string(), "broken.mp4"},
        {"no url", "", "no file to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayer* player = MakePlayer(c.url);
        std::vector<std::string> errors;
        int ends = 0;
        player->errorReceived.Add([&](VideoPlayer*, std::string m) { errors.push_back(m); });
        player->loopPointReached.Add([&](VideoPlayer*) { ++ends; });
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        // The extra frames would show an error that is raised again on each update.
        RunFrames(3);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
        Destroy(&player->gameObject());
    }
}

TEST_F(VideoTest, DecodedFramesFollowTheClip) {
    const std::string clip = MakeClip();
    VideoPlayer* player = MakePlayer(clip);
    player->decode = VideoPlayer::Decode::Frames;
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer*) { ++ends; });
    player->Play();
    // The first picture is there before any frame ran.
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->texture()->rgba.size(), 32u * 24u * 4u);
    RunFor(0.05);
    const auto& tex = player->texture();
    ASSERT_EQ(tex->rgba.size(), 32u * 24u * 4u);
    // A copy, since the player writes later pictures into the same texture and a reference would
    // compare equal to itself.
    const std::vector<uint8_t> first = tex->rgba;
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](uint8_t b) { return b > 0; }));
    const uint64_t revision = tex->revision;
    RunFor(0.3);
    EXPECT_NE(tex->rgba, first);         // the test pattern moves from frame to frame
    EXPECT_GT(tex->revision, revision);  // so the front end uploads it again
    RunFor(0.2);
    EXPECT_EQ(ends, 1);

    // The decoder on its own hands out every frame once.
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(clip, error)) << error;
    Texture out;
    int frames = 0;
    // The extra millisecond puts each request just past a frame's time, so rounding in t cannot
    // miss it. Frames are due at 0, 0.1, 0.2, 0.3 and 0.4; the later requests find nothing new and
    // bring the decoder to its end.
    for (double t = 0; t <= 0.6; t += 0.1)
        if (decoder.DecodeTo(t + 1e-3, out, error)) ++frames;
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(decoder.finished());
    EXPECT_FALSE(decoder.Open((dataDir / "nowhere.mp4").string(), error));
}

TEST_F(VideoTest, ProbeReadsVideoAndTellsAudioOnlyApart) {
    std::string error;
    auto info = ProbeMedia(MakeClip(), error);
    ASSERT_TRUE(info) << error;
    EXPECT_TRUE(info->hasVideo);
    EXPECT_FALSE(info->hasAudio);
    EXPECT_EQ(info->width, 32);

    const std::string tone = (dataDir / "tone.ogg").string();
    ASSERT_TRUE(RunFfmpeg(
        {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.3", "-c:a", "libvorbis", tone}));
    // A valid media file that holds only sound must be refused by the player with a reason of its
    // own.
    VideoPlayer* player = MakePlayer(tone);
    std::string got;
    player->errorReceived.Add([&](VideoPlayer*, std::string m) { got = m; });
    player->Play();
    RunFrames(1);
    EXPECT_NE(got.find("no video stream"), std::string::npos);
}
