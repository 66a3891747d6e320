#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/world.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
struct RaycastHit;

// The world's physics: owns the simulation, steps it at each fixed step and delivers trigger and
// collision callbacks afterwards. Components register themselves; game code uses Physics, Rigidbody
// and the colliders.
class PhysicsWorld : public WorldSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Current() { return World::Current().System<PhysicsWorld>(); }

    void OnFixedStep(float dt) override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 bool hitTriggers, RaycastHit* hit);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, bool hitTriggers, RaycastHit* hit);

    // What is in the simulation now: bodies, static shapes, triggers, joint links.
    struct Counts {
        int bodies = 0;
        int statics = 0;
        int triggers = 0;
        int links = 0;
    };
    Counts counts() const;

    // Registration, called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ReleaseCollider(Collider& c);  // frees what a removed collider kept for its return
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RefreshBody(Rigidbody& rb);  // mass, kinematic, gravity, constraints or CCD changed
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void RelinkJoint(Joint& j);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
