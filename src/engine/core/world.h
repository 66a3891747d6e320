#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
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
    virtual void OnFrameEnd() {}               // after scene loads, last thing in a frame
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
};

struct SceneData {
    int handle = 0;
    std::string name;
    bool isLoaded = true;
    std::vector<GameObject*> roots;
};

class AsyncOperation;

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
    //   collision callbacks; as many 0.02 s steps as game time owes) -> Start of components added
    //   there -> Update -> routines resumed -> delayed calls -> tweens -> LateUpdate ->
    //   end-of-frame routines -> deferred destroys -> requested scene loads -> frame-end systems.
    void Tick();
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
    void SetActiveScene(int handle);
    int CreationScene() const;
    void MoveToScene(GameObject* root, int sceneHandle);

    using SceneBuilder = std::function<void()>;
    std::unordered_map<std::string, SceneBuilder>& SceneRegistry() { return sceneRegistry_; }
    std::vector<std::string>& SceneOrder() { return sceneOrder_; }
    struct SceneRequest {
        std::string name;
        bool additive = false;
        std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
        int requestedFrame = 0;
    };
    std::vector<SceneRequest>& SceneRequests() { return sceneRequests_; }
    Event<int, bool>& sceneLoaded() { return sceneLoaded_; }               // scene handle, additive
    Event<int, int>& activeSceneChanged() { return activeSceneChanged_; }  // old, new
    Event<int>& sceneUnloaded() { return sceneUnloaded_; }

    // --- routines and delayed calls ---------------------------------------------------------
    TaskRef StartRoutine(Component* owner, std::string name, Routine routine);
    void StopRoutine(TaskRef ref);
    bool RoutineRunning(TaskRef ref) const;
    const std::string* RoutineName(TaskRef ref) const;
    void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred);
    void RoutineFailed(TaskRef ref, const char* what);
    size_t RoutineCount() const { return liveRoutines_; }
    // Routines started since the world began (a frame that starts one is not a steady frame).
    uint64_t RoutinesStarted() const { return routinesStarted_; }

    void AddInvoke(Component* owner, std::string name, std::function<void()> fn, double delay,
                   double period);
    void CancelInvokes(Component* owner, const std::string_view* name);
    bool HasInvoke(const Component* owner, const std::string_view* name) const;

    // --- application -------------------------------------------------------------------------
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Delivers OnApplicationQuit and the quitting event once.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    Event<>& quitting() { return quitting_; }

    // Runs a callback with the exception guard and logs what escapes it.
    void Guard(Component* c, const char* what, void (Component::*fn)());
    void ReportException(const GameObject* go, const char* what, const char* message);
    // Calls fn on every enabled component of the active objects, each call guarded.
    void BroadcastApplicationEvent(const char* what, const std::function<void(Component&)>& fn);

  private:
    struct TaskSlot {
        uint32_t gen = 0;
        bool live = false;
        bool executing = false;
        bool stop = false;
        bool done = false;
        WaitKind wait = WaitKind::None;
        int waitFrame = 0;
        Component* owner = nullptr;
        std::string name;
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        std::function<bool()>* pred = nullptr;
    };
    struct TimerEntry {
        double due;
        uint64_t seq;
        TaskRef ref;
    };
    struct InvokeEntry {
        Component* owner;
        std::string name;
        std::shared_ptr<std::function<void()>> fn;
        double due;
        double period;  // < 0: once
        bool cancelled = false;
    };

    void Refresh(Component* c);
    void RefreshTree(GameObject* go);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void CompactLists();
    void RunStarts();
    void RunList(std::vector<Component*>& list, void (Component::*fn)(), const char* what);
    void FixedSteps();
    void ResumeRoutines();
    void RunEndOfFrame();
    void RunInvokes();
    void FlushDestroys();
    void FreeObject(GameObject* go);
    void TeardownObject(GameObject* go);
    void ProcessSceneRequests();
    void LoadSceneNow(const SceneRequest& req);
    void UnloadScene(int handle);
    TaskSlot* Slot(TaskRef ref);
    const TaskSlot* Slot(TaskRef ref) const;
    void Resume(TaskRef ref);
    void FreeSlot(uint32_t index);
    void StopOwnerRoutines(Component* c);
    static bool TimerLater(const TimerEntry& a, const TimerEntry& b);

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

    std::deque<TaskSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveRoutines_ = 0;
    uint64_t routinesStarted_ = 0;
    uint64_t destroysRequested_ = 0;
    std::vector<TaskRef> nextFrame_, nextFrameRun_;
    std::vector<TaskRef> endOfFrame_, endOfFrameRun_;
    std::vector<TaskRef> untils_;
    std::vector<TimerEntry> gameTimers_, realTimers_;
    uint64_t timerSeq_ = 0;
    std::vector<InvokeEntry> invokes_;
    bool invokesDirty_ = false;

    std::unordered_map<std::string, SceneBuilder> sceneRegistry_;
    std::vector<std::string> sceneOrder_;
    std::vector<SceneRequest> sceneRequests_;
    Event<int, bool> sceneLoaded_;
    Event<int, int> activeSceneChanged_;
    Event<int> sceneUnloaded_;

    std::unordered_map<std::type_index, WorldSystem*> systems_;
    std::vector<std::unique_ptr<WorldSystem>> systemOrder_;

    bool quitRequested_ = false;
    Event<> quitting_;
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
