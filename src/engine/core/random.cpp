/*
 * Draws ints and floats from the current world's one generator, so InitState fixes the draws that
 * follow in that world.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {
std::mt19937& Engine() {
    return World::Current().System<RandomState>().engine();
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both its ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Engine());
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
