/*
 * Loads the media module on demand and hands the same codec to each caller, under a lock.
 */
#include "engine/video/media_codec.h"

#include <mutex>

#include "engine/core/dynamic_library.h"

namespace engine {

MediaCodec* Media(std::string& error) {
    static std::mutex mutex;
    static DynamicLibrary module;
    static MediaCodec* codec = nullptr;
    static std::string loadError;
    std::lock_guard lock(mutex);
    // A stored loadError makes a failure final: later calls report the same reason without trying
    // again.
    if (!codec && loadError.empty()) {
        if (module.OpenModule("sky_media", loadError)) {
            if (auto* make = module.Function<MediaCodec*()>("SkyMediaCodec", loadError))
                codec = make();
        }
        if (!codec && loadError.empty()) loadError = "the media module made no codec";
    }
    if (!codec) error = "no media decoder: " + loadError;
    return codec;
}

}  // namespace engine
