/*
 * Checks that a seed fixes the whole sequence of random draws, and that integer ranges leave out
 * their upper bound while float draws stay within both bounds.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"
#include "test_world.h"

using namespace engine;

class RandomTest : public WorldTest {};

TEST_F(RandomTest, SeededSequencesRepeat) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    Random::InitState(42);
    const auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), a);
    Random::InitState(43);
    EXPECT_NE(draw(), a);
}

TEST_F(RandomTest, WholeRangeExcludesTheTop) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(40, 45));
    EXPECT_EQ(seen, (std::set<int>{40, 41, 42, 43, 44}));
    // An empty or reversed range hands back its first argument instead of failing: (5, 5) and (5,
    // 2) both give 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}
