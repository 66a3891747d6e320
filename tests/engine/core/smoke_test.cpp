/*
 * Checks that sixty frames move the virtual clock on by one second.
 */
#include "test_world.h"

TEST_F(WorldTest, TicksAdvanceVirtualTime) {
    RunFrames(60);
    EXPECT_EQ(engine::Time::frameCount(), 60);
    EXPECT_NEAR(engine::Time::time(), 1.0, 1e-4);
}
