/*
 * Resolves a sound's path and reads its length, sample rate and channel count without decoding the
 * samples. Load searches the asset folder and passes the file it finds to LoadFile, which does the
 * reading for both entry points.
 */
#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/dynamic_library.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using ReadSoundInfo = bool(const char* file, double* seconds, int* sampleRate, int* channels,
                           std::string* error);

// A clip's length comes from the sound-file module, loaded by the first clip: the media decoders
// are far heavier to load and not needed to read a header.
ReadSoundInfo* SoundInfoReader(std::string& error) {
    static DynamicLibrary module;
    // Kept after the first success; a failed load leaves it null, so the next clip tries again.
    static ReadSoundInfo* read = nullptr;
    if (!read && module.OpenModule("sky_sound", error))
        read = module.Function<ReadSoundInfo>("SkyReadSoundInfo", error);
    return read;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const std::string p(path);
    const bool hasExt = p.ends_with(".ogg") || p.ends_with(".wav");
    std::error_code ec;
    for (const char* ext : {"", ".ogg", ".wav"}) {
        // A path with an ending is tried only as given. Without one, "theme" is tried as theme.ogg
        // and then theme.wav, so the ogg wins if both exist.
        if (hasExt != (*ext == '\0')) continue;
        const std::string full = Resources::PathOf(p + ext);
        if (std::filesystem::is_regular_file(full, ec)) {
            auto clip = LoadFile(full);
            if (clip) clip->name_ = std::filesystem::path(p).stem().string();
            // The first file found settles the result: if it is unreadable, LoadFile has logged
            // that and null is returned without trying the next ending.
            return clip;
        }
    }
    Log::Error("AudioClip: sound '" + p + "' not found under " + Resources::Root());
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::string error;
    auto clip = std::make_shared<AudioClip>();
    std::error_code ec;
    bool ok = false;
    if (!std::filesystem::is_regular_file(file, ec))
        error = "file not found";
    else if (ReadSoundInfo* read = SoundInfoReader(error))
        ok = read(file.c_str(), &clip->length_, &clip->frequency_, &clip->channels_, &error);
    // Also reached when the reader could not be loaded; error then holds the loader's reason.
    if (!ok) {
        Log::Error("AudioClip: cannot read " + file + ": " + error);
        return nullptr;
    }
    clip->file_ = file;
    clip->name_ = std::filesystem::path(file).stem().string();
    return clip;
}

}  // namespace engine
