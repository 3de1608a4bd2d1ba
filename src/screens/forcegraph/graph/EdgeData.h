#pragma once

#include "screens/forcegraph/graph/GraphData.h"

namespace forcegraph {

// An edge's data: the rest length of its spring.
struct EdgeData : GraphData {
    float length = 1;
};

}  // namespace forcegraph
