#pragma once
#include <cstdint>
#include <random>

#include "engine/core/world.h"

namespace engine {

// The world's pseudo-random generator; seeded from the system unless a test sets the seed.
class RandomState : public WorldSystem {
  public:
    RandomState() : engine_(std::random_device{}()) {}
    std::mt19937& engine() { return engine_; }

  private:
    std::mt19937 engine_;
};

class Random {
  public:
    static void InitState(uint32_t seed);
    // A whole number from min up to, not including, max; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A number from min to max, both included.
    static float Range(float min, float max);
    static float value();  // 0..1
};

}  // namespace engine
