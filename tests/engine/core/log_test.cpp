#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "test_world.h"

using engine::Log;
using engine::LogLevel;

namespace {

std::vector<std::string> Messages(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.Lines()) out.push_back(l.message);
    return out;
}

}  // namespace

// A warning raised frame after frame is written once, and how often it came again is written
// when the flood is over; repeats within a frame, and errors, are all written.
TEST(LogTest, WarningRepeatedEveryFrameIsWrittenOnceWithACount) {
    engine::LogCapture log;
    {
        engine::World world;
        for (int frame = 0; frame < 3000; ++frame) {
            world.Tick();
            Log::Warning("Rigidbody on 'Player' is far outside the world");
            if (frame < 3) Log::Warning("Camera has no target");
        }
        Log::Warning("zero-length query");
        Log::Warning("zero-length query");
        Log::Error("disk full");
        Log::Error("disk full");
        for (int i = 0; i < 5; ++i) world.Tick();
        // Back after a pause: the earlier count first, then the warning again.
        Log::Warning("Camera has no target");
        EXPECT_THAT(Messages(log),
                    ::testing::ElementsAre(
                        "Rigidbody on 'Player' is far outside the world", "Camera has no target",
                        "zero-length query", "zero-length query", "disk full", "disk full",
                        "Camera has no target (repeated 2 more times)", "Camera has no target"));
    }
    EXPECT_EQ(Messages(log).back(),
              "Rigidbody on 'Player' is far outside the world (repeated 2999 more times)");
    // A new run starts afresh.
    log.Clear();
    engine::World next;
    next.Tick();
    Log::Warning("Rigidbody on 'Player' is far outside the world");
    EXPECT_THAT(Messages(log),
                ::testing::ElementsAre("Rigidbody on 'Player' is far outside the world"));
}
