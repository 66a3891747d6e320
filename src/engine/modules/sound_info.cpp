// The sound-file module: libsndfile reads a sound file's length and format (WAV, Ogg Vorbis and
// the rest it knows) without decoding it. Self-contained: it calls nothing of the engine, so any
// program of ours can load it.
#include <sndfile.h>

#include <string>

extern "C" bool SkyReadSoundInfo(const char* file, double* seconds, int* sampleRate, int* channels,
                                 std::string* error) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file, SFM_READ, &info);
    if (!sound) {
        *error = sf_strerror(nullptr);
        return false;
    }
    sf_close(sound);
    if (info.samplerate <= 0 || info.frames <= 0) {
        *error = "cannot tell its length";
        return false;
    }
    *seconds = static_cast<double>(info.frames) / info.samplerate;
    *sampleRate = info.samplerate;
    *channels = info.channels;
    return true;
}
