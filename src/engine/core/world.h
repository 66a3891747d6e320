#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine {

class World;

// A service that takes part in the frame (physics, input, tweens, HTTP, ...). Owned by the world,
// created on first use with World::System<T>().
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}                  // frame start, before fixed steps
    virtual void OnFixedStep(float /*dt*/) {}  // after FixedUpdate, each fixed step
    virtual void OnTweens() {}                 // after delayed calls
    virtual void OnSceneLoads() {}             // after deferred destroys
    virtual void OnFrameEnd() {}               // after scene loads, last thing in a frame
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
};

struct SceneData {
    int handle = 0;
    std::string name;
    bool isLoaded = true;
    std::vector<GameObject*> roots;
};

// Owns every object and runs the frame loop. One world is current at a time (the program's, or a
// test's fresh one).
class World {
  public:
    explicit World(std::unique_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One frame, in this order:
    //   input -> Start of new components -> fixed steps (FixedUpdate, physics, trigger and
    //   collision callbacks; as many 0.02 s steps as game time owes, at most
    //   kMaxFixedStepsPerFrame) -> Start of components added there -> Update -> routines resumed
    //   -> delayed calls -> tweens -> LateUpdate -> end-of-frame routines -> deferred destroys ->
    //   requested scene loads (and their events) -> frame-end systems.
    void Tick();

    // Fixed steps one frame may run. A frame that owes more (a hitch, a large time scale) runs
    // this many and drops the rest of the owed time rather than running it later in a burst: the
    // game slows down, and physics never skips a step it did run time for.
    static constexpr int kMaxFixedStepsPerFrame = 20;
    void RunFrames(int frames);
    void RunFor(double seconds);  // game-independent: frames until the clock moved that far
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);

    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
    TimeState& time() { return time_; }
    ApplicationState& app() { return app_; }

    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>();
        T& ref = *s;
        systems_.emplace(typeid(T), s.get());
        systemOrder_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- objects -----------------------------------------------------------------------------
    GameObject* CreateObject(std::string name);
    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c);
    void SetActive(GameObject* go, bool active);
    void SetComponentEnabled(Component* c, bool on);
    void Attach(GameObject* go, std::unique_ptr<Component> c, uint8_t mask);
    void Reparent(Transform& t, Transform* parent);
    size_t ObjectCount() const { return objects_.size(); }
    // Destroy calls taken so far: a system that drops destroyed objects at once looks for them only
    // when this moved.
    uint64_t DestroysRequested() const { return destroysRequested_; }

    // Visits live objects of every loaded scene in hierarchy order (persistent scene last); stops
    // when fn returns true.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& fn);

    // Builders (scene loads, templates): Awake/OnEnable of what they add wait until they return.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    // --- scenes ------------------------------------------------------------------------------
    SceneData* Scene(int handle);
    SceneData& ActiveScene();
    SceneData& PersistentScene() { return *scenes_.front(); }
    std::vector<SceneData*> LoadedScenes();
    int ActiveSceneHandle() const { return activeScene_; }
    // Where new objects go: the scene being built, else the active one.
    int CreationScene() const;
    void MoveToScene(GameObject* root, int sceneHandle);
    // Containers for the scene system, which loads scenes and raises their events: an empty
    // scene, the active handle, the scene a builder fills, and an unload that destroys the
    // scene's objects at once.
    int AddScene(std::string name);
    void SetActiveScene(int handle);
    void SetBuildingScene(int handle) { buildingScene_ = handle; }
    void RemoveScene(int handle);

    // --- routines and delayed calls ---------------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    size_t RoutineCount() const { return routines_.Count(); }
    // Routines started since the world began (a frame that starts one is not a steady frame).
    uint64_t RoutinesStarted() const { return routines_.Started(); }

    // --- application -------------------------------------------------------------------------
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Delivers OnApplicationQuit and the quitting event once.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    Event<>& quitting() { return quitting_; }
    // Raised after the components heard OnApplicationPause / OnApplicationFocus.
    Event<bool>& pauseChanged() { return pauseChanged_; }
    Event<bool>& focusChanged() { return focusChanged_; }

    // Calls fn on every enabled component of the active objects, each call guarded.
    void BroadcastApplicationEvent(const char* what, const std::function<void(Component&)>& fn);

  private:
    void Refresh(Component* c);
    void RefreshTree(GameObject* go);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void CompactLists();
    void RunStarts();
    void RunList(std::vector<Component*>& list, void (Component::*fn)(), const char* what);
    void FixedSteps();
    void FlushDestroys();
    void FreeObject(GameObject* go);
    void TeardownObject(GameObject* go);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    ApplicationState app_;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    int activeScene_ = 0;
    int buildingScene_ = 0;
    int nextSceneHandle_ = 1;
    int buildDepth_ = 0;
    std::vector<Handle<Component>> pendingBuild_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_;
    bool listsDirty_ = false;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    RoutineScheduler routines_{time_, *clock_};
    InvokeScheduler invokes_{time_};
    uint64_t destroysRequested_ = 0;

    std::unordered_map<std::type_index, WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> systemOrder_;

    bool quitRequested_ = false;
    Event<> quitting_;
    Event<bool> pauseChanged_, focusChanged_;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Current().ForEachObject(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Current().ForEachObject(includeInactive, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return false;
    });
    return out;
}

}  // namespace engine
