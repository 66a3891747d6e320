#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

VirtualCamera* CameraBrain::LiveCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : CameraRegistry::Current().virtualCameras)
        if (!v->IsDestroying() && (!best || v->priority >= best->priority)) best = v;
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = LiveCamera();
    if (!live) return;
    live->UpdateState(Time::deltaTime());
    Transform& t = transform();
    t.SetPosition(live->transform().position());
    t.SetRotation(live->transform().rotation());
    if (Camera* cam = GetComponent<Camera>()) {
        cam->fieldOfView = live->lens.fieldOfView;
        cam->nearClipPlane = live->lens.nearClipPlane;
        cam->farClipPlane = live->lens.farClipPlane;
    }
}

}  // namespace engine
