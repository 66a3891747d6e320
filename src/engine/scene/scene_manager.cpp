#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Typed views over the world's handle-based scene events.
struct SceneEvents : WorldSystem {
    Event<Scene, LoadSceneMode> loaded;
    Event<Scene, Scene> activeChanged;
    Event<Scene> unloaded;
    bool hooked = false;
};

SceneEvents& Events() {
    World& w = World::Current();
    SceneEvents& e = w.System<SceneEvents>();
    if (!e.hooked) {
        e.hooked = true;
        w.sceneLoaded().Add([&e](int h, bool additive) {
            e.loaded.Invoke(Scene(h), additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
        });
        w.activeSceneChanged().Add(
            [&e](int o, int n) { e.activeChanged.Invoke(Scene(o), Scene(n)); });
        w.sceneUnloaded().Add([&e](int h) { e.unloaded.Invoke(Scene(h)); });
    }
    return e;
}

}  // namespace

bool Scene::IsValid() const {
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
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (SceneData* s = World::Current().Scene(handle_))
        for (GameObject* go : s->roots)
            if (!go->IsDestroying()) out.push_back(go);
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    World& w = World::Current();
    if (!w.SceneRegistry().contains(name)) w.SceneOrder().push_back(name);
    w.SceneRegistry()[name] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return World::Current().SceneRegistry().contains(std::string(name));
}

const std::vector<std::string>& SceneManager::SceneNames() {
    return World::Current().SceneOrder();
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    World& w = World::Current();
    if (!HasScene(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    w.SceneRequests().push_back(
        {name, mode == LoadSceneMode::Additive, nullptr, Time::frameCount()});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!LoadScene(name, mode)) {
        op->isDone_ = true;
        op->succeeded_ = false;
        return op;
    }
    World::Current().SceneRequests().back().op = op;
    return op;
}

Scene SceneManager::GetActiveScene() {
    return Scene(World::Current().ActiveScene().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    World& w = World::Current();
    SceneData* s = w.Scene(scene.handle());
    if (!s || s == &w.PersistentScene()) return false;
    w.SetActiveScene(scene.handle());
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::Current().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    auto scenes = World::Current().LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
    return Scene(scenes[static_cast<size_t>(index)]->handle);
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    World& w = World::Current();
    SceneData* target = w.Scene(scene.handle());
    if (!go || !target || go->transform().parent() != nullptr) return;
    if (SceneData* from = w.Scene(go->sceneHandle())) std::erase(from->roots, go);
    target->roots.push_back(go);
    w.MoveToScene(go, scene.handle());
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Events().loaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Events().activeChanged;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return Events().unloaded;
}

}  // namespace engine
