#include <gtest/gtest.h>

#include "test_world.h"

using namespace engine;

namespace {
int g_created = 0;

template <int N>
struct Extra : WorldSystem {
    Extra() { ++g_created; }
};

template <int... N>
void CreateAll(std::integer_sequence<int, N...>) {
    (World::Current().System<Extra<N>>(), ...);
}

// Creates a batch of new systems from inside each hook, as a callback enabling a component with a
// new service would.
struct Spawner : WorldSystem {
    int calls = 0;
    void Spawn() {
        if (calls++ == 0) CreateAll(std::make_integer_sequence<int, 40>{});
    }
    void OnInput() override { Spawn(); }
};
struct FixedSpawner : WorldSystem {
    void OnFixedStep(float) override {
        CreateAll(std::make_integer_sequence<int, 80>{});  // 40 more types than Spawner made
    }
};
}  // namespace

TEST_F(WorldTest, HooksMayCreateSystems) {
    g_created = 0;
    world().System<Spawner>();
    world().System<FixedSpawner>();
    RunFrames(3);
    EXPECT_EQ(g_created, 80);
    EXPECT_NE(world().FindSystem<Extra<79>>(), nullptr);
}
