/*
 * Loads the sound module on demand and hands the caller ownership of the backend it creates.
 */
#include "engine/audio/audio_backend.h"

#include "engine/core/dynamic_library.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error) {
    using Open = AudioBackend*(AudioErrorSink, std::string*);
    // Static, so the library object outlives this call while the backend runs the module's code.
    static DynamicLibrary module;
    if (!module.OpenModule("sky_audio", error)) return nullptr;
    auto* open = module.Function<Open>("SkyOpenSdlMixerBackend", error);
    if (!open) return nullptr;
    return std::unique_ptr<AudioBackend>(
        open([](const std::string& message) { Log::Error(message); }, &error));
}

}  // namespace engine
