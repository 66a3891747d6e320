#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other collider toward this one
    float separation = 0.0f;
};

// What OnCollisionEnter receives: the other side of the contact.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null for static geometry
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    Transform& transform() const;
};

}  // namespace engine
