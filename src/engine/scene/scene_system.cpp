/*
 * Keeps the scene builders by name, queues load requests and carries them out in OnSceneLoads.
 * Plain requests load at the next such pass, while asynchronous ones go back into the queue until
 * they reach 0.9 and activation is allowed. LoadNow then unloads the old scenes unless the load is
 * additive, runs the builder and raises the events.
 */
#include "engine/scene/scene_system.h"

#include <algorithm>
#include <utility>

#include "engine/core/guard.h"

namespace engine {

void SceneSystem::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder but keeps its place in the build order.
    if (!builders_.contains(name)) order_.push_back(name);
    builders_[name] = std::move(builder);
}

bool SceneSystem::Has(std::string_view name) const {
    return builders_.contains(std::string(name));
}

bool SceneSystem::Request(const std::string& name, LoadSceneMode mode,
                          std::shared_ptr<AsyncOperation> op) {
    if (!Has(name)) return false;
    pending_.push_back(
        {name, mode == LoadSceneMode::Additive, std::move(op), World::Current().time().frameCount});
    return true;
}

bool SceneSystem::SetActive(int handle) {
    World& w = World::Current();
    if (!w.Scene(handle) || handle == w.PersistentScene().handle) return false;
    const int old = w.ActiveSceneHandle();
    // Choosing the scene that is already active succeeds without raising the event.
    if (handle == old) return true;
    w.SetActiveScene(handle);
    activeSceneChanged.Invoke(Scene(old), Scene(handle));
    return true;
}

void SceneSystem::OnSceneLoads() {
    if (pending_.empty()) return;
    // The queue is moved out first, so requests made by builders or event handlers during the loop
    // wait for the next pass and don't disturb the iteration.
    auto requests = std::move(pending_);
    pending_.clear();
    const int frame = World::Current().time().frameCount;
    for (auto& req : requests) {
        if (req.op) {
            // Async: reaches 0.9 (ready) the frame after the request unless a script says
            // otherwise, then waits for activation.
            const int frames = frame - req.requestedFrame;
            float progress = frames > 0 ? 0.9f : 0.0f;
            if (asyncProgress_) progress = std::clamp(asyncProgress_(req.name, frames), 0.0f, 0.9f);
            // Progress never falls: a script that gives 0.5 and then 0.3 leaves it at 0.5.
            req.op->progress_ = std::max(req.op->progress_, progress);
            if (req.op->progress_ < 0.9f || !req.op->allowSceneActivation) {
                pending_.push_back(std::move(req));
                continue;
            }
        }
        LoadNow(req);
        if (req.op) {
            req.op->progress_ = 1.0f;
            req.op->isDone_ = true;
            req.op->completed.Invoke();
        }
    }
}

void SceneSystem::Unload(int handle) {
    World::Current().RemoveScene(handle);
    sceneUnloaded.Invoke(Scene(handle));
}

void SceneSystem::LoadNow(const Pending& req) {
    auto it = builders_.find(req.name);
    if (it == builders_.end()) return;  // checked when asked for
    // A copy, because the builder may register its own name again while it runs.
    const Builder builder = it->second;
    World& w = World::Current();
    const int oldActive = w.ActiveSceneHandle();
    if (!req.additive) {
        // Handles are collected first, since Unload removes scenes from the world and its handlers
        // run in between.
        std::vector<int> handles;
        for (SceneData* s : w.LoadedScenes()) handles.push_back(s->handle);
        for (int h : handles) Unload(h);
    }
    const int handle = w.AddScene(req.name);
    // The new scene is active while its builder runs, though activeSceneChanged is raised only
    // after the build.
    if (!req.additive) w.SetActiveScene(handle);
    w.SetBuildingScene(handle);
    w.BeginBuild();
    Guard(
        nullptr, [&req] { return "scene builder '" + req.name + "'"; }, builder);
    w.SetBuildingScene(0);
    w.EndBuild();
    if (!req.additive) activeSceneChanged.Invoke(Scene(oldActive), Scene(handle));
    sceneLoaded.Invoke(Scene(handle),
                       req.additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

}  // namespace engine
