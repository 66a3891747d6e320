#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// Told when a Transform's place in the world may have changed: a write to it or to one of its
// parents, or a new parent. A system that mirrors a few transforms (static physics shapes) keeps
// one per transform instead of comparing all of them every step. Intrusive, so watching allocates
// nothing.
class TransformWatch {
  public:
    virtual void OnTransformChanged() = 0;
    bool Watching() const { return watched_ != nullptr; }

  protected:
    TransformWatch() = default;
    ~TransformWatch() = default;

  private:
    friend class Transform;
    Transform* watched_ = nullptr;
    TransformWatch* next_ = nullptr;
};

// Position, rotation and scale relative to the parent; world values are derived on demand.
class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = r;
        Changed();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    // Euler angles in degrees, applied Z, then X, then Y (the usual engine convention).
    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
        return glm::inverse(rotation()) * d;
    }
    void Translate(const glm::vec3& delta, bool relativeToSelf = true);
    void Rotate(const glm::vec3& eulerDegrees, bool relativeToSelf = true);
    // Turns forward (+z) toward the target, up toward worldUp (see LookRotation for a target
    // straight above or below); a target at the object's own position keeps the rotation.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Re-parenting moves the object's lifetime into the parent's scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;

    // A watch hears of every change to this transform's world pose until removed (or until the
    // transform goes). One watch watches one transform at a time.
    void AddWatch(TransformWatch& w);
    void RemoveWatch(TransformWatch& w);

  private:
    friend class GameObject;
    friend class World;
    // One test on the hot path: only transforms with a watch at or below them do more.
    void Changed() {
        if (watchedBelow_) NotifyChanged();
    }
    void NotifyChanged();
    void CountWatches(Transform* from, int delta);

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    TransformWatch* watches_ = nullptr;
    int watchedBelow_ = 0;  // watches on this transform and its descendants
};

class GameObject : public Object {
  public:
    // Created in the scene being built, else the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // First active object of that name, across loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    int sceneHandle() const { return scene_; }

    // Adds a component: Awake (and OnEnable while active) run at once, except inside a scene or
    // template builder, where they wait until it returns. AddComponent<T>(init) calls init(T&)
    // before Awake so that designer fields are set first.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (sizeof...(A) == 1 && (std::is_invocable_v<A, T&> && ...)) {
            auto c = std::make_unique<T>();
            T* raw = c.get();
            (std::forward<A>(args)(*raw), ...);
            Attach(std::move(c), CallbackMaskOf<T>());
            return raw;
        } else {
            auto c = std::make_unique<T>(std::forward<A>(args)...);
            T* raw = c.get();
            Attach(std::move(c), CallbackMaskOf<T>());
            return raw;
        }
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return false;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> c, uint8_t mask);
    // Visits this object and its descendants; stops when fn returns true.
    template <class Fn>
    bool Walk(bool includeInactive, Fn&& fn) const {
        if (IsDestroying() || (!includeInactive && !activeInHierarchy_)) return false;
        if (fn(const_cast<GameObject&>(*this))) return true;
        for (Transform* child : transform_.children_)
            if (child->gameObject().Walk(includeInactive, fn)) return true;
        return false;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    uint32_t worldIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A transform lives and dies with its object, so its handle is the object's handle: it reads null
// from the object's Destroy call on.
template <>
class Handle<Transform> {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(Transform* t) : object_(t ? &t->gameObject() : nullptr) {}

    Transform* Get() const {
        GameObject* go = object_.Get();
        return go ? &go->transform() : nullptr;
    }
    Transform* operator->() const { return Get(); }
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const Transform* p) const { return Get() == p; }
    bool IsDestroyed() const { return object_.IsDestroyed(); }
    void Reset() { object_.Reset(); }

  private:
    Handle<GameObject> object_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Destroy at the end of the frame; from the call on the object gets no callbacks, Find skips it and
// handles read null. Null and repeated calls are ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine
