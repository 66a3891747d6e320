#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

// Which per-frame lists a component type joins: only callbacks a type overrides are walked.
enum CallbackMask : uint8_t {
    kCallsUpdate = 1 << 0,
    kCallsFixedUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
};

// Base of every behaviour on a GameObject. Lifecycle overrides must be public so the world can see
// which ones a type overrides.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // The component's own switch, apart from its object's active flag.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabledState_; }

    template <class T>
    T* GetComponent() const;

    // Routines: run at once up to their first wait; end with the owner (destroy or deactivation).
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(std::string_view name);  // every routine of that name
    void StopAllCoroutines();

    // Delayed calls by name, on game time.
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

  private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    uint8_t mask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable delivered and in the frame lists
    bool pendingBuild_ = false;
    bool startQueued_ = false;
    uint32_t listIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    std::vector<TaskRef> routines_;
};

template <class T>
constexpr uint8_t CallbackMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kCallsLateUpdate;
    return m;
}

}  // namespace engine
