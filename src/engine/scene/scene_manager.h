#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class GameObject;
class World;

// A loaded scene, by handle; reads as invalid once unloaded.
class Scene {
  public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;

  private:
    int handle_ = 0;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load: 0.9 while activation is held, 1 once done.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    // False when the scene name was unknown; such an operation is done at once.
    bool succeeded() const { return succeeded_; }
    bool allowSceneActivation = true;
    Event<> completed;

  private:
    friend class SceneSystem;
    friend class SceneManager;
    float progress_ = 0;
    bool isDone_ = false;
    bool succeeded_ = true;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    // Scenes are builder functions registered by name, in build order.
    static void Register(const std::string& name, Builder builder);
    static bool HasScene(std::string_view name);
    static const std::vector<std::string>& SceneNames();

    // Takes effect at the end of the current frame. An unknown name logs an error and the current
    // scene keeps running; the return value tells whether the load was accepted.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // Moves a root object into the given loaded scene.
    static void MoveGameObjectToScene(GameObject* go, Scene scene);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene, Scene>& activeSceneChanged();
    static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
