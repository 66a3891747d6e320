#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;

// A shape in the physics world. Without a Rigidbody on its object or a parent it is static
// geometry; with one it moves with that body. A trigger reports overlaps and never blocks.
// Disabling the component, deactivating or destroying its object takes it out of the world at once.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool InWorld() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    struct ShapeDesc {
        enum class Type { Box, Sphere, Capsule, Cylinder } type = Type::Box;
        glm::vec3 halfExtents{0.5f};
        float radius = 0.5f;
        float height = 0.0f;  // capsule: distance between the cap centres
        int axis = 1;
    };
    virtual ShapeDesc Describe() const = 0;
    // Called after a size or shape change: the next shape is made from the fields.
    void Rebuild();

  private:
    // Makes the shape, unless the one at hand fits the fields and the object's scale.
    void EnsureShape();

    friend class PhysicsWorld;
    friend class Rigidbody;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
  public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

  protected:
    ShapeDesc Describe() const override;

  private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    ShapeDesc Describe() const override;

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis; height is end to end, caps included.
class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    float radius() const { return radius_; }
    float height() const { return height_; }
    Direction direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(Direction direction);

  protected:
    ShapeDesc Describe() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

// An upright cylinder (along local Y), flat ends: the shape of a tower drawn as a cylinder.
class CylinderCollider : public Collider {
  public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetRadius(float radius);
    void SetHeight(float height);

  protected:
    ShapeDesc Describe() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace engine
