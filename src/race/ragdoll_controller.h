#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

// Switches a character between its animated single body and a ragdoll of jointed limbs. The
// limbs are the object's children that carry their own Rigidbody (with colliders and joints);
// their bodies are in the physics world only while the ragdoll is on, and their poses as built
// are their rest poses, which come back whenever it is switched off.
class RagdollController : public engine::Component {
  public:
    // What the limbs get on top of the body's speed when the ragdoll comes on: a toss up and a
    // turn (radians a second), so that the fall reads as one.
    static constexpr glm::vec3 kThrow{0.0f, 4.0f, 0.0f};
    static constexpr glm::vec3 kTumble{4.0f, 1.0f, 2.5f};

    engine::Handle<engine::Rigidbody> m_Rigidbody;
    engine::Handle<engine::Animator> Anim;

    void Awake() override;
    void Start() override;

    // True = ragdoll, false = animated.
    void ToggleRagdoll(bool toggle);

  private:
    struct RestPose {
        engine::Handle<engine::Transform> limb;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void TakeRestPoses();
    void RestorePoses();

    std::vector<RestPose> rest_;
    bool restTaken_ = false;
};
