/*
 * Exercises scene loading through a live test world: the fixture registers two small scenes as
 * builder functions, the tests request loads, and frames are then run so that the requests take
 * effect. A request alone changes nothing in the world, so the checks made before and after
 * RunFrames differ on purpose. Objects are looked up by name to see which ones outlived a switch,
 * and a static counter records destroyed components.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_system.h"
#include "test_world.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Marker : public Component {
  public:
    // Shared by all Marker instances, so it still counts after the object that held the component
    // is gone.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public WorldTest {
  protected:
    SceneTest() {
        // gtest builds a new fixture for each test, but the static count would otherwise carry
        // over from the test before.
        Marker::destroyed = 0;
        SceneManager::Register("First", [] {
            GameObject::Create("Scenery")->AddComponent<Marker>();
            auto* keeper = GameObject::Create("Keeper");
            keeper->AddComponent<Marker>();
            // Keeper and Scenery both carry a Marker, so a switch away from First should raise the
            // count by one, not two.
            DontDestroyOnLoad(keeper);
        });
        SceneManager::Register("Second", [] { GameObject::Create("Second Scenery"); });
    }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesSceneAtFrameEndAndKeepsPersistentObjects) {
    std::vector<std::string> events;
    SceneManager::sceneLoaded().Add(
        [&](Scene s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    SceneManager::activeSceneChanged().Add(
        [&](Scene, Scene n) { events.push_back("active " + n.name()); });
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(GameObject::Find("Scenery"), nullptr);  // not before the end of the frame
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    ASSERT_NE(GameObject::Find("Scenery"), nullptr);
    // The handle turns false once its object is destroyed, whereas a raw pointer kept across the
    // load would dangle.
    Handle<GameObject> scenery(GameObject::Find("Scenery"));
    SceneManager::LoadScene("Second");
    RunFrames(1);
    EXPECT_FALSE(scenery);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Second Scenery"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    // Within one load, the active scene changes before the loaded event is raised.
    EXPECT_THAT(events,
                ElementsAre("active First", "loaded First", "active Second", "loaded Second"));
}

TEST_F(SceneTest, UnknownSceneLogsErrorAndCurrentSceneRuns) {
    SceneManager::LoadScene("First");
    RunFrames(1);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // An unknown name still yields an operation object, already done but not succeeded, so callers
    // can test it without waiting.
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    RunFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    auto op = SceneManager::LoadSceneAsync("Second");
    // Activation is allowed by default, so this has to be set before the first frame runs.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Add([&] { ++completed; });
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Second Scenery"), nullptr);
    op->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_NE(GameObject::Find("Second Scenery"), nullptr);
}

// A scripted load: the progress follows the script, kept within 0..0.9 and never going back, and
// the scene comes only once the load is ready, the frame after the request at the earliest.
TEST_F(SceneTest, AScriptedAsyncLoadFollowsItsProgressAndActivatesOnlyWhenReady) {
    std::vector<int> asked;
    SceneSystem::current().SetAsyncProgress([&](const std::string& scene, int frames) {
        EXPECT_EQ(scene, "Second");
        asked.push_back(frames);
        // Frames since the request; a request made between frames is one frame old at the
        // next scene-load slot.
        const float script[] = {0.0f, -1.0f, 0.3f, 0.1f, 0.6f, 5.0f};
        // The index stops at the last entry, 5.0, which stands for ready. Entry 0 is not read,
        // since the first call passes 1.
        return script[std::min(frames, 5)];
    });
    auto op = SceneManager::LoadSceneAsync("Second");
    std::vector<float> seen;
    bool sceneEarly = false;
    // The limit of ten frames ends the loop even if the load never finishes.
    while (!op->isDone() && seen.size() < 10) {
        RunFrames(1);
        seen.push_back(op->progress());
        sceneEarly |= !op->isDone() && GameObject::Find("Second Scenery") != nullptr;
    }
    EXPECT_THAT(asked, ElementsAre(1, 2, 3, 4, 5));
    // Traced by frame: -1 is raised to 0, 0.3 is taken, 0.1 would go back so 0.3 stays, 0.6 is
    // taken, and 5.0 means ready, so the scene activates in that same frame and progress reads 1.
    EXPECT_THAT(seen, ElementsAre(0.0f, 0.3f, 0.3f, 0.6f, 1.0f));
    EXPECT_FALSE(sceneEarly);
    EXPECT_NE(GameObject::Find("Second Scenery"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadScene("First");
    RunFrames(1);
    SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    RunFrames(1);
    // Keeper is alive too, but persistent objects do not add to the scene count.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_NE(GameObject::Find("Scenery"), nullptr);
    EXPECT_NE(GameObject::Find("Second Scenery"), nullptr);
}

TEST_F(SceneTest, ReparentingMovesLifetimeToParentsScene) {
    SceneManager::LoadScene("First");
    RunFrames(1);
    auto* child = GameObject::Create("Child");
    // Child was created in First; under Keeper it becomes persistent and so survives the next
    // load.
    child->transform().SetParent(&GameObject::Find("Keeper")->transform());
    SceneManager::LoadScene("Second");
    RunFrames(1);
    EXPECT_NE(GameObject::Find("Child"), nullptr);
    // The move works in the other direction as well: under an object of Second, Child loses its
    // persistence and goes when Second is replaced.
    child->transform().SetParent(&GameObject::Find("Second Scenery")->transform());
    SceneManager::LoadScene("First");
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}
