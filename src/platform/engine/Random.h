#pragma once

#include <cstdint>

namespace engine {

// The engine's random numbers: one generator for the program, seeded from the device at first use unless
// a seed was set. Main thread only.
class Random {
public:
    // A whole number from min up to max − 1, drawn evenly; min when max <= min.
    static int Range(int min, int max);
    // Restarts the sequence from `seed`, so the same draws follow.
    static void InitState(uint32_t seed);
};

}  // namespace engine
