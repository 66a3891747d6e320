// The image module: SDL2_image reads pictures into RGBA rows. Self-contained: it calls nothing of
// the engine, so any program of ours can load it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" bool SkyDecodeImage(const char* file, int* width, int* height,
                               std::vector<uint8_t>* rgba, std::string* error) {
    SDL_Surface* surface = IMG_Load(file);
    if (!surface) {
        *error = IMG_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
        *error = "could not be converted";
        return false;
    }
    *width = converted->w;
    *height = converted->h;
    rgba->resize(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h) * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        std::copy(row, row + converted->w * 4,
                  rgba->begin() + static_cast<std::ptrdiff_t>(y) * converted->w * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}
