#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "program_run.h"
#include "test_world.h"
#include "xvfb.h"

using WindowedGameTest = WorldTest;

// The game started windowed loads its front end on the way and draws the race: the screenshot is
// the race's picture, not an empty or single-coloured frame.
TEST_F(WindowedGameTest, ScreenshotRunDrawsTheRaceThroughTheLoadedFrontEnd) {
    Xvfb xvfb;
    if (!xvfb.Ok()) SKY_NO_WINDOW("Xvfb could not start");
    const std::string png = (dataDir / "race.png").string();
    const ProgramRun run = RunProgram(
        SKYRUNNER_BIN,
        {"--screenshot", png, "--frames", "30", "--scene", "GamePlay", "--data-dir",
         (dataDir / "save").string()},
        // As for the other windowed tests, the GL driver's own leaks are not ours to check.
        {"DISPLAY=" + std::string(std::getenv("DISPLAY")), "LIBGL_ALWAYS_SOFTWARE=1",
         "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
        dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 8) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 8) colours.insert(row[x]);
    }
    SDL_FreeSurface(rgba);
    // Sky, ground, towers in their shades, the ring, the racer and the HUD's texts.
    EXPECT_GT(colours.size(), 50u);
}
