#include <gtest/gtest.h>

#include "test_world.h"
#include "tidewell/core/tidewell.h"

using engine::LogLevel;

namespace {

class TidewellAccessTest : public WorldTest {};

int Managers() {
    return static_cast<int>(engine::FindObjectsOfType<Tidewell>().size());
}

}  // namespace

TEST_F(TidewellAccessTest, TheFirstManagerIsKeptAndFoundOrCreatedOnDemand) {
    // None in the scene: one is created on a persistent object, once.
    Tidewell* created = Tidewell::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "Tidewell");
    EXPECT_TRUE(log.Contains("Created new Tidewell singleton instance."));
    EXPECT_EQ(Tidewell::Instance(), created);

    // A second manager destroys its own object; the first stays registered.
    engine::GameObject* copy = world().CreateObject("Tidewell copy");
    copy->AddComponent<Tidewell>();
    RunFrames(1);
    EXPECT_EQ(Managers(), 1);
    EXPECT_EQ(Tidewell::Instance(), created);

    // Once it is gone, the next access finds a live one in the scene rather than creating one.
    engine::Destroy(&created->gameObject());
    RunFrames(1);
    engine::GameObject* later = world().CreateObject("Scene manager");
    Tidewell* sceneManager = later->AddComponent<Tidewell>();
    log.Clear();
    EXPECT_EQ(Tidewell::Instance(), sceneManager);
    EXPECT_FALSE(log.Contains("Created new Tidewell singleton instance."));
}

TEST_F(TidewellAccessTest, AfterTheQuitBeganThereIsNoManagerAndEachAccessWarns) {
    Tidewell* manager = Tidewell::Instance();
    ASSERT_NE(manager, nullptr);
    world().Quit();
    log.Clear();
    EXPECT_EQ(Tidewell::Instance(), nullptr);
    EXPECT_EQ(Tidewell::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[Tidewell] Instance already destroyed on application quit."));
    EXPECT_EQ(Managers(), 1);  // nothing created
}
