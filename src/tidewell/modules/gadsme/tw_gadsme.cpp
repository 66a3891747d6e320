/*
 * Tracks initialization flags and a camera; the audio coroutine only waits out adDelay per turn
 * until continuousAudio is cleared.
 */
#include "tidewell/modules/gadsme/tw_gadsme.h"

void TW_Gadsme::Initialize(engine::Camera* /*camera*/) {
    if (!isInitialized) isInitializing = true;
}

void TW_Gadsme::UpdateCamera(engine::Camera* camera) {
    if (camera) gadsmeCamera = camera;
}

engine::Routine TW_Gadsme::AudioAds() {
    continuousAudio = true;
    do {
        co_await engine::WaitSeconds(adDelay);
    } while (continuousAudio);
}
