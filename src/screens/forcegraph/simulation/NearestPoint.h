#pragma once

#include <optional>

#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/simulation/Point.h"

namespace forcegraph {

// The node nearest to a position, its point and their distance; all empty for an empty graph.
struct NearestPoint {
    NodePtr node;
    PointPtr point;
    std::optional<float> distance;
};

}  // namespace forcegraph
