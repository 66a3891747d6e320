#include <gtest/gtest.h>

#include "shared/singleton.h"
#include "test_world.h"

using namespace engine;

namespace {

class Finder : public Singleton<Finder> {};
class OtherFinder : public Singleton<OtherFinder> {};
class Keeper : public SingletonPersistent<Keeper> {
  public:
    int id = 0;
};

class SingletonTest : public WorldTest {
  protected:
    SingletonTest() {
        // Each scene brings its own Keeper copy (id = scene number) on an object with a child.
        for (int n = 1; n <= 3; ++n) {
            SceneManager::Register("Scene" + std::to_string(n), [n] {
                auto* go = GameObject::Create("Keeper" + std::to_string(n));
                GameObject::Create("Child" + std::to_string(n))
                    ->transform()
                    .SetParent(&go->transform());
                go->AddComponent<Keeper>([n](Keeper& k) { k.id = n; });
            });
        }
    }
};

}  // namespace

TEST_F(SingletonTest, InstanceIsFoundOnDemandAndNeverCreated) {
    EXPECT_EQ(Finder::Instance(), nullptr);
    EXPECT_EQ(FindObjectOfType<Finder>(), nullptr);

    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Finder>();
    EXPECT_EQ(Finder::Instance(), nullptr);  // inactive objects are not searched

    auto* first = GameObject::Create("First")->AddComponent<Finder>();
    EXPECT_EQ(Finder::Instance(), first);
    EXPECT_EQ(OtherFinder::Instance(), nullptr);  // each closed type has its own cache

    auto* second = GameObject::Create("Second")->AddComponent<Finder>();
    Destroy(&first->gameObject());
    EXPECT_EQ(Finder::Instance(), second);  // searched again once the cached one is destroyed
    Destroy(&second->gameObject());
    EXPECT_EQ(Finder::Instance(), nullptr);
    RunFrames(1);
    EXPECT_EQ(Finder::Instance(), nullptr);
}

TEST_F(SingletonTest, PersistentKeepsTheFirstAcrossTwoSceneChanges) {
    SceneManager::LoadScene("Scene1");
    RunFrames(1);
    ASSERT_NE(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance()->id, 1);
    Handle<Keeper> first(Keeper::Instance());

    // A second copy in the same scene loses its whole object at creation.
    auto* dup = GameObject::Create("Duplicate");
    GameObject::Create("DupChild")->transform().SetParent(&dup->transform());
    Handle<GameObject> dupHandle(dup);
    dup->AddComponent<Keeper>([](Keeper& k) { k.id = 99; });
    EXPECT_FALSE(dupHandle);
    EXPECT_EQ(Keeper::Instance(), first.Get());

    for (const int n : {2, 3}) {
        const std::string next = "Scene" + std::to_string(n);
        SCOPED_TRACE(next);
        const size_t logLines = log.Lines().size();
        SceneManager::LoadScene(next);
        RunFrames(2);
        EXPECT_TRUE(first);
        EXPECT_EQ(Keeper::Instance(), first.Get());
        EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
        // The copy went with its children; the kept one keeps its own.
        EXPECT_EQ(GameObject::Find("Child" + std::to_string(n)), nullptr);
        EXPECT_NE(GameObject::Find("Child1"), nullptr);
        EXPECT_EQ(log.Lines().size(), logLines);  // without a message
    }
    EXPECT_EQ(GameObject::Find("Keeper1"), &first->gameObject());
}

TEST_F(SingletonTest, NextCopyRegistersOnceTheFirstIsGone) {
    SceneManager::LoadScene("Scene1");
    RunFrames(1);
    Destroy(&Keeper::Instance()->gameObject());
    RunFrames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    SceneManager::LoadScene("Scene2");
    RunFrames(1);
    ASSERT_NE(Keeper::Instance(), nullptr);
    EXPECT_EQ(Keeper::Instance()->id, 2);
    SceneManager::LoadScene("Scene3");
    RunFrames(1);
    EXPECT_EQ(Keeper::Instance()->id, 2);
}
