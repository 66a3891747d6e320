#pragma once
// Bases of scene components of which one instance is wanted. Both hold a weak handle, so a
// destroyed component reads as absent; each closed type has its own static.
#include "engine/engine.h"

// Found on demand among the active objects of the loaded scenes; never created, never registered
// by the component itself.
template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() {
        if (!instance && engine::World::HasCurrent()) instance = engine::FindObjectOfType<T>();
        return instance.Get();
    }

  private:
    static inline engine::Handle<T> instance;
};

// Lives across scene changes: the first instance registers and is kept; a later copy, created
// while that one lives, destroys its whole object without a message.
template <class T>
class SingletonPersistent : public engine::Component {
  public:
    static T* Instance() { return instance_.Get(); }

    // The creation callback. Public because the engine calls lifecycle overrides through the
    // base; subclasses keep it as it is.
    void Awake() override {
        if (instance_) {
            engine::Destroy(&gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        engine::DontDestroyOnLoad(&gameObject());
    }

  private:
    static inline engine::Handle<T> instance_;
};
