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

// Text from outside (a damaged file, a record's name) never makes a line that is not UTF-8 or a
// line of megabytes: bad bytes are escaped, a long line keeps its start and says its length.
TEST(LogTest, LinesAreValidUtf8AndLongOnesAreCut) {
    const std::string big(10u << 20, 'n');
    const std::string euro = "\xE2\x82\xAC";
    const std::string longEuros = [&] {
        std::string s = "x";  // puts a character across the cut
        while (s.size() < 2000) s += euro;
        return s;
    }();
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"Grüße 🚀 " + euro, "Grüße 🚀 " + euro},
        {"bad \xFF\xFE end", "bad \\xFF\\xFE end"},
        {"cut \xE2\x82 short", "cut \\xE2\\x82 short"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"rival " + big, "rival " + std::string(294, 'n') + "... (10485766 bytes)"},
        {"a\n" + big + "\nb", "a\n" + std::string(300, 'n') + "... (10485760 bytes)\nb"},
        {longEuros,
         longEuros.substr(0, 298) + "... (" + std::to_string(longEuros.size()) + " bytes)"},
        {std::string(1024, 'k'), std::string(1024, 'k')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 40));
        EXPECT_EQ(engine::Log::Clean(c.in), c.out);
    }
    engine::LogCapture log;
    engine::Log::Error("name " + big + " \xFF");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].message.size(), 400u);
    EXPECT_NE(log.Lines()[0].message.find("(10485767 bytes)"), std::string::npos);
}
