#include "app/sample_scene.h"

#include <cmath>
#include <sstream>

#include "engine/engine.h"

namespace app {
namespace {
using namespace engine;

struct SampleStats {
    int scenesLoaded = 0;
    int routineTicks = 0;
    float distanceFlown = 0;
    std::string lastScene;
};
SampleStats g_stats;

// Flies in a circle and reports its distance.
class Orbiter final : public Component {
  public:
    float radius = 5.0f;
    float speed = 1.0f;  // radians per second
    void Update() override {
        angle_ += speed * Time::deltaTime();
        const glm::vec3 before = transform().position();
        transform().SetPosition({radius * std::cos(angle_), 2.0f, radius * std::sin(angle_)});
        g_stats.distanceFlown += glm::length(transform().position() - before);
    }

  private:
    float angle_ = 0;
};

// Counts off seconds with a routine, then moves on to the next scene.
class Countdown final : public Component {
  public:
    int seconds = 2;
    std::string nextScene;
    void Start() override { StartCoroutine("Tick", Tick()); }

  private:
    Routine Tick() {
        for (int i = seconds; i > 0; --i) {
            Log::Info("sample: " + std::to_string(i) + "...");
            ++g_stats.routineTicks;
            co_await WaitSeconds(1.0f);
        }
        if (!nextScene.empty()) {
            Log::Info("sample: loading " + nextScene);
            SceneManager::LoadScene(nextScene);
        }
    }
};

// Persistent: counts scene loads across the run.
class Narrator final : public Component {
  public:
    void Awake() override {
        DontDestroyOnLoad(&gameObject());
        SceneManager::sceneLoaded().Add(this, &Narrator::OnSceneLoaded);
    }
    void OnDestroy() override {
        SceneManager::sceneLoaded().Remove(this, &Narrator::OnSceneLoaded);
    }

  private:
    void OnSceneLoaded(Scene scene, LoadSceneMode) {
        ++g_stats.scenesLoaded;
        g_stats.lastScene = scene.name();
        Log::Info("sample: scene '" + scene.name() + "' loaded with " +
                  std::to_string(scene.GetRootGameObjects().size()) + " root objects");
    }
};

void BuildSample() {
    if (!FindObjectOfType<Narrator>(true)) GameObject::Create("Narrator")->AddComponent<Narrator>();
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Orbiter " + std::to_string(i));
        go->AddComponent<Orbiter>([i](Orbiter& o) {
            o.radius = 3.0f + 2.0f * static_cast<float>(i);
            o.speed = 0.5f + 0.25f * static_cast<float>(i);
        });
    }
    GameObject::Create("Countdown")->AddComponent<Countdown>([](Countdown& c) {
        c.seconds = 2;
        c.nextScene = "SampleEnd";
    });
}

void BuildSampleEnd() {
    GameObject::Create("Orbiter")->AddComponent<Orbiter>();
    GameObject::Create("Countdown")->AddComponent<Countdown>([](Countdown& c) { c.seconds = 1; });
}

}  // namespace

void RegisterSampleScenes() {
    g_stats = {};
    SceneManager::Register(kSampleScene, BuildSample);
    SceneManager::Register("SampleEnd", BuildSampleEnd);
}

std::string SampleReport() {
    std::ostringstream out;
    out << "scenes loaded: " << g_stats.scenesLoaded << ", last: " << g_stats.lastScene
        << ", routine ticks: " << g_stats.routineTicks
        << ", distance flown: " << static_cast<int>(g_stats.distanceFlown) << " units";
    return out.str();
}

}  // namespace app
