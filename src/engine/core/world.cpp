/*
 * Runs the game frame by frame: Tick reads the clock, calls component and system hooks in a fixed
 * order, and frees destroyed objects near the end. Refresh compares a component's flags with the
 * state it was last told about and calls Awake, OnEnable or OnDisable to close the gap. Destroying
 * has two phases: a request marks and queues, and FlushDestroys later runs the last callbacks and
 * releases the memory. Callbacks may change the update lists during a pass, so removal leaves null
 * slots that CompactLists closes later.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// The innermost live world. Each World keeps the one it replaced in previous_, so nested worlds
// must end in reverse order of creation.
World* g_current = nullptr;
constexpr uint32_t kNoIndex = UINT32_MAX;
}  // namespace

// The fallback clock is chosen in the initializer list because routines_, declared after clock_,
// is built from *clock_ before the body runs.
World::World(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()), previous_(g_current) {
    // Warnings repeated before this run are counted where they belong, not in it.
    Log::FlushRepeats();
    g_current = this;
    app_.persistentDataPath = Application::DefaultPersistentDataPath();
    // Handle 1: the persistent scene; handle 2: the start scene that objects go to before any load.
    auto persistent = std::make_unique<SceneData>();
    persistent->handle = nextSceneHandle_++;
    persistent->name = "DontDestroyOnLoad";
    scenes_.push_back(std::move(persistent));
    auto start = std::make_unique<SceneData>();
    start->handle = nextSceneHandle_++;
    activeScene_ = start->handle;
    scenes_.push_back(std::move(start));
    time_.lastClock = clock_->Seconds();
}

World::~World() {
    // Tear everything down with OnDisable/OnDestroy, as at the end of a run.
    for (auto& s : scenes_)
        for (GameObject* root : std::vector<GameObject*>(s->roots)) DestroyObject(root);
    // Runs while this world is still current and its systems exist, so OnDisable and OnDestroy can
    // still reach both.
    FlushDestroys();
    routines_.Clear();
    systems_.clear();
    systemOrder_.clear();
    g_current = previous_;
    // The run is over: how often each warning came again.
    Log::FlushRepeats();
}

World& World::Current() {
    return *g_current;
}
bool World::HasCurrent() {
    return g_current != nullptr;
}

// ----------------------------------------------------------------------------------------------
// Frame loop

void World::Tick() {
    clock_->BeginFrame();
    const double now = clock_->Seconds();
    double unscaled = std::max(0.0, now - time_.lastClock);
    time_.lastClock = now;
    // lastClock already holds the full reading, so time cut here is not made up later. With a
    // maximum of 0.1, a 0.5 s hitch gives 0.1 unscaled and, at timeScale 2, 0.2 of game time.
    unscaled = std::min(unscaled, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    Log::NewFrame();

    // Index loops over the systems: a hook may create a system (a callback enabling a component
    // whose service is new), which grows the list.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnInput();
    // Comes before the update passes because RunList skips components that have not started; the
    // second call takes those enabled during the fixed steps.
    RunStarts();
    FixedSteps();
    RunStarts();
    RunList(updates_, &Component::Update, "Update");
    routines_.ResumeDue();
    invokes_.RunDue();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnTweens();
    RunList(lateUpdates_, &Component::LateUpdate, "LateUpdate");
    routines_.RunEndOfFrame();
    FlushDestroys();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnSceneLoads();
    CompactLists();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFrameEnd();
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

void World::RunFor(double seconds) {
    // Measured in unscaledTime, so timeScale has no effect. The 1e-9 keeps rounding from costing
    // an extra frame: ten frames of 0.1 s can sum to just under 1.0.
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Tick();
}

bool World::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Tick();
    }
    return pred();
}

// Spends game time in equal steps and carries the rest over. With a 0.02 step, an empty
// accumulator and a 0.05 frame, two steps run and 0.01 waits for the next frame.
void World::FixedSteps() {
    const double step = time_.fixedDeltaTime;
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    const double savedDelta = time_.deltaTime;
    // The tolerance lets a step run when rounding left the accumulator a hair short of it.
    while (time_.fixedAccumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // During a step deltaTime reads as the step length; the frame's own value returns after
        // each step.
        time_.deltaTime = step;
        RunList(fixedUpdates_, &Component::FixedUpdate, "FixedUpdate");
        for (size_t i = 0; i < systemOrder_.size(); ++i)
            systemOrder_[i]->OnFixedStep(static_cast<float>(step));
        time_.inFixedStep = false;
        time_.deltaTime = savedDelta;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame && time_.fixedAccumulator + 1e-9 >= step) {
        // Over the cap: the whole steps still owed are dropped from the accumulator and from this
        // frame's game time alike, so Update, routines and tweens see the time physics ran (the
        // game slows) and the next frame does not owe a burst. The part of a step stays owed.
        const double dropped = std::floor((time_.fixedAccumulator + 1e-9) / step) * step;
        time_.fixedAccumulator = std::max(0.0, time_.fixedAccumulator - dropped);
        time_.deltaTime -= dropped;
        time_.time -= dropped;
    }
}

void World::RunList(std::vector<Component*>& list, void (Component::*fn)(), const char* what) {
    // The count is taken once, so components added by a callback wait for the next pass. Removed
    // ones become null in place, so no entry shifts and gets skipped.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // A component enabled after RunStarts is already listed but has not had Start, so it sits
        // out this pass.
        if (c == nullptr || !c->started_) continue;
        Guard(c, what, [c, fn] { (c->*fn)(); });
    }
}

void World::RunStarts() {
    // The size is read on each turn, so components enabled by a Start are started in this same
    // pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        // Disabled before its turn: it leaves the queue unstarted, and with startQueued_ now
        // false, Refresh queues it again when it is next enabled.
        if (!c->enabledState_ || c->started_) continue;
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

// ----------------------------------------------------------------------------------------------
// Objects and activation

GameObject* World::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->worldIndex_ = static_cast<uint32_t>(objects_.size());
    raw->scene_ = CreationScene();
    Scene(raw->scene_)->roots.push_back(raw);
    objects_.push_back(std::move(go));
    return raw;
}

int World::CreationScene() const {
    // Scene handles start at 1, so 0 can mean that no scene is being built.
    return buildingScene_ != 0 ? buildingScene_ : activeScene_;
}

// The object takes ownership, and mask tells AddToLists which update lists to join. Awake and
// OnEnable may run before this returns, unless a build is open or the object is inactive.
void World::Attach(GameObject* go, std::unique_ptr<Component> c, uint8_t mask) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    raw->mask_ = mask;
    go->components_.push_back(std::move(c));
    // Refresh is skipped, so neither awoken_ nor enabledState_ gets set and teardown has no
    // callbacks to deliver to it.
    if (go->IsDestroying()) {
        raw->MarkDestroying();
        return;
    }
    Refresh(raw);
}

// Brings a component's callbacks in line with its flags: Awake once its object is active,
// OnEnable/OnDisable as "alive, enabled and active in hierarchy" changes.
void World::Refresh(Component* c) {
    GameObject* go = c->gameObject_;
    const bool alive = !c->IsDestroying() && !go->IsDestroying();
    if (alive && go->activeInHierarchy_ && !c->awoken_) {
        // Awake waits for the outermost EndBuild, which calls Refresh again; the pendingBuild_
        // flag prevents a second queue entry.
        if (buildDepth_ > 0) {
            if (!c->pendingBuild_) {
                c->pendingBuild_ = true;
                pendingBuild_.emplace_back(c);
            }
            return;
        }
        // Set before the call, so a Refresh set off from inside Awake does not call Awake again.
        c->awoken_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Worked out afresh, because Awake may have disabled, deactivated or destroyed the component.
    const bool want = !c->IsDestroying() && !go->IsDestroying() && go->activeInHierarchy_ &&
                      c->enabled_ && c->awoken_;
    if (want && !c->enabledState_) {
        // State and lists change before the callback, so an OnEnable that disables the component
        // again finds them consistent and OnDisable follows.
        c->enabledState_ = true;
        AddToLists(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!want && c->enabledState_) {
        c->enabledState_ = false;
        RemoveFromLists(c);
        if (!c->IsDestroying()) Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// Works from the parent's activeInHierarchy_, so parents must be settled before children. An
// object with activeSelf_ true under an inactive parent ends up inactive.
void World::RefreshTree(GameObject* go) {
    const Transform* parent = go->transform_.parent_;
    const bool parentActive = parent == nullptr || parent->gameObject_->activeInHierarchy_;
    const bool active = go->activeSelf_ && parentActive;
    const bool changed = active != go->activeInHierarchy_;
    go->activeInHierarchy_ = active;
    if (changed) {
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            Refresh(c);
            // Comes after OnDisable, so routines started there are stopped too. Disabling just the
            // component does not pass through here.
            if (!active) routines_.StopOwned(c);
        }
    }
    for (size_t i = 0; i < go->transform_.children_.size(); ++i)
        RefreshTree(go->transform_.children_[i]->gameObject_);
}

void World::SetActive(GameObject* go, bool active) {
    if (go->IsDestroying() || go->activeSelf_ == active) return;
    go->activeSelf_ = active;
    RefreshTree(go);
}

void World::SetComponentEnabled(Component* c, bool on) {
    if (c->enabled_ == on) return;
    c->enabled_ = on;
    if (!c->IsDestroying()) Refresh(c);
}

void World::AddToLists(Component* c) {
    // Slots 0, 1 and 2 must match the order of the lists arrays in RemoveFromLists and
    // CompactLists.
    auto add = [&](std::vector<Component*>& list, int slot) {
        c->listIndex_[slot] = static_cast<uint32_t>(list.size());
        list.push_back(c);
    };
    if (c->mask_ & kCallsUpdate) add(updates_, 0);
    if (c->mask_ & kCallsFixedUpdate) add(fixedUpdates_, 1);
    if (c->mask_ & kCallsLateUpdate) add(lateUpdates_, 2);
}

void World::RemoveFromLists(Component* c) {
    std::vector<Component*>* lists[3] = {&updates_, &fixedUpdates_, &lateUpdates_};
    for (int i = 0; i < 3; ++i) {
        // The slot is blanked rather than erased, as RunList may be walking this very list;
        // erasing would also make the later components' listIndex_ wrong.
        if (c->listIndex_[i] != kNoIndex) {
            (*lists[i])[c->listIndex_[i]] = nullptr;
            c->listIndex_[i] = kNoIndex;
            listsDirty_ = true;
        }
    }
}

void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    std::vector<Component*>* lists[3] = {&updates_, &fixedUpdates_, &lateUpdates_};
    for (int i = 0; i < 3; ++i) {
        auto& list = *lists[i];
        size_t w = 0;
        // Keeps the order and renumbers the survivors: [A, null, B] becomes [A, B], and B's
        // listIndex_ goes from 2 to 1.
        for (size_t r = 0; r < list.size(); ++r) {
            if (list[r] == nullptr) continue;
            list[r]->listIndex_[i] = static_cast<uint32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    // Builds nest, and an inner one leaves the queue to the outermost.
    if (--buildDepth_ > 0) return;
    // Creation order; entries added while flushing (Awake adding components) run too.
    for (size_t i = 0; i < pendingBuild_.size(); ++i) {
        Component* c = pendingBuild_[i].Get();
        if (!c) continue;
        c->pendingBuild_ = false;
        // Refresh looks at the flags as they are now, so something deactivated during the build is
        // not awoken until it is activated.
        Refresh(c);
    }
    pendingBuild_.clear();
}

// An object is listed in one place: its parent's children_, or its scene's roots when it has no
// parent. Unparenting keeps the scene and puts the object last among its roots.
void World::Reparent(Transform& t, Transform* parent) {
    GameObject* go = t.gameObject_;
    if (t.parent_ == parent) return;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    } else if (SceneData* s = Scene(go->scene_)) {
        std::erase(s->roots, go);
    }
    t.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&t);
        MoveToScene(go, parent->gameObject_->scene_);
    } else {
        Scene(go->scene_)->roots.push_back(go);
    }
    // Needs the new links in place, because it reads the new parent's active state.
    RefreshTree(go);
}

void World::MoveToScene(GameObject* go, int sceneHandle) {
    // Only the scene tag changes here; root lists are kept by the caller.
    go->scene_ = sceneHandle;
    for (Transform* child : go->transform_.children_) MoveToScene(child->gameObject_, sceneHandle);
}

void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& fn) {
    auto visit = [&](SceneData& s) {
        for (size_t i = 0; i < s.roots.size(); ++i)
            if (s.roots[i]->Walk(includeInactive, fn)) return true;
        return false;
    };
    for (size_t i = 1; i < scenes_.size(); ++i)
        if (scenes_[i]->isLoaded && visit(*scenes_[i])) return;
    visit(*scenes_.front());
}

// OnDisable runs at once, while OnDestroy and the release wait for FlushDestroys. A null or
// repeated request does nothing.
void World::DestroyComponent(Component* c) {
    if (c == nullptr || c->IsDestroying()) return;
    ++destroysRequested_;
    routines_.StopOwned(c);
    invokes_.Cancel(c, nullptr);
    const bool wasEnabled = c->enabledState_;
    c->MarkDestroying();
    if (wasEnabled) {
        c->enabledState_ = false;
        RemoveFromLists(c);
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
    componentDestroyQueue_.push_back(c);
}

void World::DestroyObject(GameObject* go) {
    if (go == nullptr || go->IsDestroying()) return;
    ++destroysRequested_;
    // Mark the whole tree first so nothing in it is found or called back from here on.
    std::vector<GameObject*> tree;
    go->Walk(true, [&](GameObject& g) {
        tree.push_back(&g);
        return false;
    });
    for (GameObject* g : tree) {
        g->MarkDestroying();
        for (auto& c : g->components_) {
            routines_.StopOwned(c.get());
            invokes_.Cancel(c.get(), nullptr);
            // enabledState_ stays true here: TeardownObject reads it to decide which components
            // still get OnDisable.
            if (c->enabledState_) RemoveFromLists(c.get());
            c->MarkDestroying();
        }
    }
    destroyQueue_.push_back(go);
}

void World::TeardownObject(GameObject* go) {
    for (Transform* child : std::vector<Transform*>(go->transform_.children_))
        TeardownObject(child->gameObject_);
    for (auto& c : go->components_) {
        Component* comp = c.get();
        if (comp->enabledState_) {
            comp->enabledState_ = false;
            Guard(comp, "OnDisable", [comp] { comp->OnDisable(); });
        }
        // A component that never had Awake gets no OnDestroy either.
        if (comp->awoken_) Guard(comp, "OnDestroy", [comp] { comp->OnDestroy(); });
    }
    // Systems are told last, after the components' callbacks but while the object still exists.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnObjectDestroyed(*go);
}

void World::FlushDestroys() {
    // Components first (their objects stay), then whole objects; callbacks may queue more.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // The batch is taken away first, so destroys requested by these callbacks land in an empty
        // queue and the outer loop picks them up.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            auto& list = c->gameObject_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto gos = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* go : gos) {
            // The callbacks of the whole tree run before any of its objects is freed, with the
            // parent links still in place.
            TeardownObject(go);
            Transform& t = go->transform_;
            if (t.parent_) {
                std::erase(t.parent_->children_, &t);
                t.parent_ = nullptr;
            } else if (SceneData* s = Scene(go->scene_)) {
                std::erase(s->roots, go);
            }
            FreeObject(go);
        }
    }
}

void World::FreeObject(GameObject* go) {
    for (Transform* child : std::vector<Transform*>(go->transform_.children_)) {
        child->parent_ = nullptr;
        FreeObject(child->gameObject_);
    }
    // Read after the children are gone, since removing them may have moved this object to another
    // slot.
    const uint32_t idx = go->worldIndex_;
    if (idx != objects_.size() - 1) {
        // Swap with the last and pop, which needs no shifting. With 5 objects and idx 1, the one
        // at 4 moves to 1, its worldIndex_ becomes 1, and 4 remain.
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
    }
    objects_.pop_back();
}

// ----------------------------------------------------------------------------------------------
// Scenes

SceneData* World::Scene(int handle) {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData& World::ActiveScene() {
    return *Scene(activeScene_);
}

std::vector<SceneData*> World::LoadedScenes() {
    std::vector<SceneData*> out;
    for (size_t i = 1; i < scenes_.size(); ++i)
        if (scenes_[i]->isLoaded) out.push_back(scenes_[i].get());
    return out;
}

int World::AddScene(std::string name) {
    auto scene = std::make_unique<SceneData>();
    // Handles count up and are not reused, so one kept from a removed scene finds nothing later.
    scene->handle = nextSceneHandle_++;
    scene->name = std::move(name);
    const int handle = scene->handle;
    scenes_.push_back(std::move(scene));
    return handle;
}

void World::SetActiveScene(int handle) {
    if (Scene(handle) != nullptr) activeScene_ = handle;
}

void World::RemoveScene(int handle) {
    SceneData* s = Scene(handle);
    if (!s || s == scenes_.front().get()) return;
    for (GameObject* root : std::vector<GameObject*>(s->roots)) DestroyObject(root);
    // Must finish before the SceneData goes, because FlushDestroys looks the scene up to clear its
    // roots. It also carries out destroys queued earlier for other scenes.
    FlushDestroys();
    std::erase_if(scenes_, [&](auto& p) { return p->handle == handle; });
}

// ----------------------------------------------------------------------------------------------
// Application notifications

void World::BroadcastApplicationEvent(const char* what, const std::function<void(Component&)>& fn) {
    ForEachObject(false, [&](GameObject& go) {
        // Index loop: a handler may add components.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            // Leaves out components that are disabled or have not had Awake yet.
            if (!c->enabledState_) continue;
            Guard(c, what, [&fn, c] { fn(*c); });
        }
        return false;
    });
}

void World::NotifyPause(bool paused) {
    // Set first, so handlers that read app() already see the new state.
    app_.paused = paused;
    BroadcastApplicationEvent("OnApplicationPause",
                              [paused](Component& c) { c.OnApplicationPause(paused); });
    pauseChanged_.Invoke(paused);
}

void World::NotifyFocus(bool focused) {
    app_.focused = focused;
    BroadcastApplicationEvent("OnApplicationFocus",
                              [focused](Component& c) { c.OnApplicationFocus(focused); });
    focusChanged_.Invoke(focused);
}

void World::Quit() {
    if (quitRequested_) return;
    // Set before the broadcast, so a handler that calls Quit again returns at once.
    quitRequested_ = true;
    BroadcastApplicationEvent("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    quitting_.Invoke();
}

}  // namespace engine
