/*
 * Draws whole numbers from one Mersenne Twister, which Range advances and InitState reseeds.
 */
#include "platform/engine/Random.h"

#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
