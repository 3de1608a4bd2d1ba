#pragma once

#include <random>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"

class Algorithm {
public:
    // Shuffles with a generator seeded by the frame counter, so shuffles in one frame draw alike.
    template <class T>
    static void ShuffleInPlace(std::vector<T>& list) {
        std::mt19937 generator(static_cast<std::mt19937::result_type>(engine::Time::frameCount()));
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const size_t j = std::uniform_int_distribution<size_t>(i, list.size() - 1)(generator);
            if (j != i) std::swap(list[i], list[j]);
        }
    }
};
