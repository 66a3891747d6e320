#pragma once
#include <memory>

namespace engine {

class Object;

// Shared between an object and every handle to it. `destroying` is set by Destroy (the object
// stays in memory until the end of the frame), `ptr` is cleared when the memory goes.
struct ObjectLife {
    Object* ptr = nullptr;
    bool destroying = false;
};

// Base of GameObject and Component: what weak handles and owner-bound events track.
class Object {
  public:
    Object() : life_(std::make_shared<ObjectLife>()) { life_->ptr = this; }
    virtual ~Object() { life_->ptr = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroying() const { return life_->destroying; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  protected:
    void MarkDestroying() { life_->destroying = true; }

  private:
    std::shared_ptr<ObjectLife> life_;
};

// Weak handle to an engine object: reads null once the object is destroyed (from the Destroy call
// on), never dangles.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) life_ = static_cast<const Object*>(object)->Life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const {
        if (!life_ || life_->destroying || !life_->ptr) return nullptr;
        return static_cast<T*>(life_->ptr);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // True when the handle was set and its object has since been destroyed.
    bool IsDestroyed() const { return life_ && (life_->destroying || !life_->ptr); }
    void Reset() { life_.reset(); }

  private:
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
