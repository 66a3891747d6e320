/*
 * Runs a demonstration of two scenes that share one set of statistics. The first scene moves on to
 * "SampleEnd" when its countdown runs out or its button is clicked, whichever comes first; the
 * second has no successor. Orbiters, countdowns and the narrator add to g_stats as they run, and
 * SampleReport turns the totals into text. RegisterSampleScenes clears those totals, so it belongs
 * before the run and the report after it.
 */
#include "app/sample_scene.h"

#include <cmath>
#include <sstream>

#include "app/layout.h"
#include "engine/anim/particle_system.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/ui.h"

namespace app {
namespace {
using namespace engine;

// Kept at file level because the totals must outlive the scene objects that add to them.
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
    // The ring in the end scene flies with these defaults: at 1 radian per second a full circle
    // takes about 6.3 seconds.
    float radius = 5.0f;
    float speed = 1.0f;  // radians per second
    void Update() override {
        angle_ += speed * Time::deltaTime();
        // Read before the move, because the distance is the straight step from the old position to
        // the new one. The first step therefore also counts the way from where the object was
        // placed onto its circle.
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
    // Zero or less skips the waiting and goes straight to the check for a next scene.
    int seconds = 2;
    // Empty means the countdown ends without loading anything.
    std::string nextScene;
    void Start() override { StartCoroutine("Tick", Tick()); }

  private:
    Routine Tick() {
        // With `seconds` = 2 this logs "2...", waits, logs "1..." and waits again, so the load
        // follows the second wait and routineTicks has grown by 2.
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
        // Keeps this object, and with it the subscription below, alive when SampleEnd replaces the
        // first scene.
        DontDestroyOnLoad(&gameObject());
        SceneManager::sceneLoaded().Add(this, &Narrator::OnSceneLoaded);
    }
    void OnDestroy() override {
        // Pairs with the Add in Awake: the event refers to this object, so it must let go before
        // the object is destroyed.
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

// Ground, light and a camera looking at the middle, so a window shows the scene.
void BuildStage() {
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>([](MeshRenderer& m) {
        m.shape = MeshShape::Plane;
        m.color = {0.35f, 0.55f, 0.3f, 1.0f};
    });
    ground->transform().SetLocalScale({4, 1, 4});
    auto* light = GameObject::Create("Sun");
    light->AddComponent<Light>();
    light->transform().SetEulerAngles({50, -30, 0});
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 8, -16});
    // Aims at height 2 above the origin, the height and centre of the circles that Orbiter flies.
    cam->transform().LookAt({0, 2, 0});
}

// A title and a button that moves on to the next scene at once.
void BuildOverlay(const std::string& title, const std::string& next) {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    Transform* safe = layout::BuildSafeArea(&canvasGo->transform());
    // Shrunk to fit a narrow window.
    GameObject* group = layout::Group("Title Group", safe, layout::Edge::Top, {0, 20}, {1200, 120});
    auto* label = GameObject::Create("Title");
    label->transform().SetParent(&group->transform(), false);
    RectTransform::Require(*label).Stretch();
    label->AddComponent<Text>([&](Text& t) {
        t.text = title;
        t.fontSize = 72;
        t.alignment = Text::Alignment::Center;
    });
    // An empty `next` marks the last scene, which gets the title but no button.
    if (next.empty()) return;
    auto* buttonGo = GameObject::Create("Next Button");
    buttonGo->transform().SetParent(safe, false);
    layout::Anchor(buttonGo, layout::Edge::Bottom, {0, 40}, {420, 120});
    buttonGo->AddComponent<Image>([](Image& i) { i.color = {0.1f, 0.35f, 0.8f, 0.9f}; });
    auto* button = buttonGo->AddComponent<Button>();
    // Captures a copy of `next`: the click comes long after this function has returned, when the
    // reference may no longer be valid.
    button->onClick.AddListener([next] { SceneManager::LoadScene(next); });
    auto* caption = GameObject::Create("Caption");
    caption->transform().SetParent(&buttonGo->transform(), false);
    RectTransform::Require(*caption).Stretch();
    caption->AddComponent<Text>([](Text& t) {
        t.text = "Next scene";
        t.fontSize = 48;
        t.alignment = Text::Alignment::Center;
        // Lets a click on the words reach the button behind them.
        t.raycastTarget = false;
    });
}

// Looks for a narrator before making one, because it outlives its scene: building this scene again
// would otherwise add a second narrator and count each load twice.
void BuildSample() {
    if (!FindObjectOfType<Narrator>(true)) GameObject::Create("Narrator")->AddComponent<Narrator>();
    BuildStage();
    BuildOverlay("Skyrunner engine sample", "SampleEnd");
    const glm::vec4 colors[] = {
        {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.95f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Orbiter " + std::to_string(i));
        go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
            m.shape = i == 1 ? MeshShape::Capsule : MeshShape::Sphere;
            m.color = colors[i];
        });
        if (i == 1) {
            // A jet flame trailing the capsule.
            auto* flame = GameObject::Create("Flame");
            // As a child of the capsule the flame follows it without any code of its own, and its
            // position and angles are set in the capsule's space.
            flame->transform().SetParent(&go->transform(), false);
            flame->transform().SetLocalPosition({0, -1, 0});
            flame->transform().SetLocalEulerAngles({90, 0, 0});
            flame->AddComponent<ParticleSystem>([](ParticleSystem& p) {
                p.startColor = {1.0f, 0.55f, 0.1f, 0.9f};
                p.playOnAwake = true;
            });
        }
        // Gives radii 3, 5 and 7 and speeds 0.5, 0.75 and 1.0, so the circles never touch and the
        // outer objects also turn faster.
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

// Makes no narrator, since the one from the first scene is still there to report this load.
void BuildSampleEnd() {
    BuildStage();
    BuildOverlay("Scene changed", "");
    auto* ring = GameObject::Create("Orbiter");
    ring->AddComponent<Orbiter>();
    ring->AddComponent<MeshRenderer>([](MeshRenderer& m) {
        m.shape = MeshShape::Ring;
        m.color = {1.0f, 0.55f, 0.1f, 1};
    });
    ring->transform().SetLocalScale({3, 3, 3});
    // nextScene stays empty, so this counts one tick and the run rests in this scene.
    GameObject::Create("Countdown")->AddComponent<Countdown>([](Countdown& c) { c.seconds = 1; });
}

}  // namespace

void RegisterSampleScenes() {
    g_stats = {};
    SceneManager::Register(kSampleScene, BuildSample);
    SceneManager::Register("SampleEnd", BuildSampleEnd);
}

std::string SampleReport() {
    // Zero loads means no narrator heard of a scene, which is how a run without the sample yields
    // an empty report.
    if (g_stats.scenesLoaded == 0) return {};
    std::ostringstream out;
    // The distance is cut to whole units, so 12.9 is reported as 12.
    out << "scenes loaded: " << g_stats.scenesLoaded << ", last: " << g_stats.lastScene
        << ", routine ticks: " << g_stats.routineTicks
        << ", distance flown: " << static_cast<int>(g_stats.distanceFlown) << " units";
    return out.str();
}

}  // namespace app
