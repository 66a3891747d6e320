/*
 * Gives game code a static front to scenes: registration, load requests and events go to the
 * current world's SceneSystem, while queries read the world's own scene data. A Scene carries only
 * a handle and looks its data up on each call, so it can outlive the scene it names. Loads are
 * only queued from here; SceneSystem carries them out later in the frame.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_system.h"

namespace engine {

bool Scene::IsValid() const {
    // HasCurrent is tested first, so this may be asked without a world; the other queries need
    // one.
    return World::HasCurrent() && World::Current().Scene(handle_) != nullptr;
}
bool Scene::isLoaded() const {
    SceneData* s = World::Current().Scene(handle_);
    return s && s->isLoaded;
}
std::string Scene::name() const {
    SceneData* s = World::Current().Scene(handle_);
    return s ? s->name : std::string();
}
// Roots already being destroyed are left out, and an unknown handle gives an empty list.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (SceneData* s = World::Current().Scene(handle_))
        for (GameObject* go : s->roots)
            if (!go->IsDestroying()) out.push_back(go);
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    SceneSystem::current().Register(name, std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
    return SceneSystem::current().Has(name);
}

const std::vector<std::string>& SceneManager::SceneNames() {
    return SceneSystem::current().Names();
}

namespace {
// Shared by both kinds of load; a null op marks a plain one.
bool Ask(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
    if (SceneSystem::current().Request(name, mode, std::move(op))) return true;
    Log::Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
}
}  // namespace

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Ask(name, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Ask(name, mode, op)) {
        // A refused operation is finished before the caller receives it, so completed isn't raised
        // and progress stays 0. Callers tell this case apart by succeeded().
        op->isDone_ = true;
        op->succeeded_ = false;
    }
    return op;
}

Scene SceneManager::GetActiveScene() {
    return Scene(World::Current().ActiveScene().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    return SceneSystem::current().SetActive(scene.handle());
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::Current().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto scenes = World::Current().LoadedScenes();
    // An index out of range gives a default Scene with handle 0.
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    World& w = World::Current();
    SceneData* target = w.Scene(scene.handle());
    // Only roots may move, since a child sits in its parent's hierarchy and not in a root list. A
    // null object or unknown scene is ignored too.
    if (!go || !target || go->transform().parent() != nullptr) return;
    // Erasing before appending keeps one entry per object: a move into the scene it is already in
    // just puts it last.
    if (SceneData* from = w.Scene(go->sceneHandle())) std::erase(from->roots, go);
    target->roots.push_back(go);
    w.MoveToScene(go, scene.handle());
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return SceneSystem::current().sceneLoaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return SceneSystem::current().activeSceneChanged;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return SceneSystem::current().sceneUnloaded;
}

}  // namespace engine
