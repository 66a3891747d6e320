#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace engine {

// Loads scenes for the world: the registry of scene builders, the requests made during a frame
// and their loading at the frame's scene-load slot (after deferred destroys), with the scene
// events. The world only holds the scenes' objects.
class SceneSystem : public WorldSystem {
  public:
    static SceneSystem& current() { return World::Current().System<SceneSystem>(); }

    using Builder = std::function<void()>;
    void Register(const std::string& name, Builder builder);
    bool Has(std::string_view name) const;
    const std::vector<std::string>& Names() const { return order_; }

    // Queues a load for the scene-load slot; false (nothing queued) for an unknown name.
    bool Request(const std::string& name, LoadSceneMode mode,
                 std::shared_ptr<AsyncOperation> op = nullptr);
    // Makes a loaded scene active, raising activeSceneChanged; false for the persistent scene or
    // an unknown handle.
    bool SetActive(int handle);

    // Progress of a background load by scene name and frames since it was asked for; what it
    // gives is kept within 0..0.9 and the load is ready to activate at 0.9. Unset, a load is
    // ready the frame after the request. Tests and benchmarks script slow loads with it.
    using AsyncProgress = std::function<float(const std::string& scene, int frames)>;
    void SetAsyncProgress(AsyncProgress progress) { asyncProgress_ = std::move(progress); }

    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene, Scene> activeSceneChanged;  // old, new
    Event<Scene> sceneUnloaded;

    void OnSceneLoads() override;

  private:
    struct Pending {
        std::string name;
        bool additive = false;
        std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
        int requestedFrame = 0;
    };

    void LoadNow(const Pending& req);
    void Unload(int handle);

    std::unordered_map<std::string, Builder> builders_;
    std::vector<std::string> order_;
    std::vector<Pending> pending_;
    AsyncProgress asyncProgress_;
};

}  // namespace engine
