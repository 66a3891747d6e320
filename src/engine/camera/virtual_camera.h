#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees; a tween may drive it
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

// A camera placement that a CameraBrain puts on its real camera while this one is live (the
// enabled one with the highest priority; the later enabled wins a tie). It sits at the follow
// target plus followOffset in the target's own axes and looks at the look-at target (or, without
// one, the way the follow target faces). damping is the time in seconds to close most of the
// distance to where it should be; 0 is rigid.
class VirtualCamera : public Component {
  public:
    GameObject* follow() const { return follow_.Get(); }
    void SetFollow(GameObject* target) { follow_ = target; }
    GameObject* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(GameObject* target) { lookAt_ = target; }

    glm::vec3 followOffset{0.0f, 2.0f, -6.0f};
    LensSettings lens;
    // The lens field of view, in the accessor form that field-of-view tweens use.
    float fieldOfView() const { return lens.fieldOfView; }
    void SetFieldOfView(float degrees) { lens.fieldOfView = degrees; }
    int priority = 10;
    float damping = 0.0f;

    bool IsLive() const;
    // Moves the camera's object to where it should be after dt seconds; the brain calls it.
    void UpdateState(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraBrain;
    Handle<GameObject> follow_;
    Handle<GameObject> lookAt_;
    bool placed_ = false;
};

}  // namespace engine
