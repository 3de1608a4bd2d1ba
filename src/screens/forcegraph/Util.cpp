/*
 * Draws from one randomly seeded generator; rounding to float can yield exactly 1.
 */
#include "screens/forcegraph/Util.h"

#include <random>

namespace forcegraph {

float Util::Random() {
    static std::mt19937_64 generator{std::random_device{}()};
    return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(generator));
}

}  // namespace forcegraph
