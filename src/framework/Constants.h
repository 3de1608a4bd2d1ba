#pragma once

#include <limits>

struct Constants {
    // The smallest positive float (bit pattern 1, about 1.4e-45).
    static constexpr float DOUBLE_EPSILON = std::numeric_limits<float>::denorm_min();
};
