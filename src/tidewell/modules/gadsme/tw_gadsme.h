#pragma once
// In-scene placement of an in-game ad vendor whose client library is not part of the game: the
// two components keep only their bookkeeping. Nothing adds them, and neither overrides a
// per-frame callback, so neither joins a frame list.
#include <vector>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"

class TW_GadsmeInteraction;

class TW_Gadsme : public engine::Component {
  public:
    bool continuousAudio = false;
    float adDelay = 45.0f;  // game-time seconds between two audio-ad turns
    bool isInitializing = false;
    bool isInitialized = false;
    bool adClicked = false;
    TW_GadsmeInteraction* _gadsmeInteraction = nullptr;
    engine::Camera* gadsmeCamera = nullptr;

    // Marks the start of an initialization that never completes; the camera is not used.
    void Initialize(engine::Camera* camera);
    // Keeps the camera unless it is absent.
    void UpdateCamera(engine::Camera* camera);
    void ShowAudioAdSingle() {}
    void ShowAudioContinuous() {}

    // Audio-ad turns every adDelay seconds while continuousAudio stays set; nothing in the game
    // starts it.
    engine::Routine AudioAds();
};

class TW_GadsmeInteraction : public engine::Component {
  public:
    engine::PointerEventData pointerEventData;
    std::vector<engine::Canvas*> raycaster;  // the canvases that take pointer rays
    bool forwardToGadsme = true;
};
