#pragma once
#include <glm/glm.hpp>
#include <limits>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Scene queries and world settings. A query that starts inside a collider does not report it.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest collider along the ray; triggers count when hitTriggers is set. A zero direction or
    // a length of zero or less hits nothing and logs a warning.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, bool hitTriggers = true);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, bool hitTriggers = true);
    // A sphere swept along the ray; the hit distance is how far its centre travelled.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity, bool hitTriggers = true);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

}  // namespace engine
