#pragma once

#include <memory>

#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// The box around a simulation's points, with a margin.
struct BoundingBox {
    // The half-width of the smallest box.
    static constexpr float defaultBB = 2.0f;
    // The margin, as a fraction of the box's size.
    static constexpr float defaultPadding = 0.07f;

    std::shared_ptr<AbstractVector> topRightBack;
    std::shared_ptr<AbstractVector> bottomLeftFront;
};

}  // namespace forcegraph
