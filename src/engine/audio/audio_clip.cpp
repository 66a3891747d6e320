#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/video/media_probe.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const std::string p(path);
    const bool hasExt = p.ends_with(".ogg") || p.ends_with(".wav");
    std::error_code ec;
    for (const char* ext : {"", ".ogg", ".wav"}) {
        if (hasExt != (*ext == '\0')) continue;
        const std::string full = Resources::PathOf(p + ext);
        if (std::filesystem::is_regular_file(full, ec)) {
            auto clip = LoadFile(full);
            if (clip) clip->name_ = std::filesystem::path(p).stem().string();
            return clip;
        }
    }
    Log::Error("AudioClip: sound '" + p + "' not found under " + Resources::Root());
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::string error;
    auto info = ProbeMedia(file, error);
    if (!info || !info->hasAudio) {
        Log::Error("AudioClip: cannot read " + file + ": " + (info ? "no audio stream" : error));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file_ = file;
    clip->name_ = std::filesystem::path(file).stem().string();
    clip->length_ = info->duration;
    clip->frequency_ = info->sampleRate;
    clip->channels_ = info->channels;
    return clip;
}

}  // namespace engine
