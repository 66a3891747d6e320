/*
 * Forwards scene queries and gravity to the current PhysicsWorld, and leads from a hit to the
 * objects behind it. Nothing is stored here, so each call acts on whichever world is current at
 * that moment.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    // Null has two meanings: nothing was hit, or the collider is static. The body is looked up
    // now, not at the time of the query, and the collider must still exist.
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, bool hitTriggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hitTriggers, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      bool hitTriggers) {
    // The null pointer stands for a caller that wants only the yes or no.
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hitTriggers, nullptr);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, bool hitTriggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, hitTriggers,
                                              &hit);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Current().gravity();
}
void Physics::SetGravity(const glm::vec3& g) {
    PhysicsWorld::Current().SetGravity(g);
}

}  // namespace engine
