#pragma once

#include <memory>
#include <string>

#include "screens/forcegraph/graph/GraphData.h"
#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A node's data. The simulation moves `initialPostion` itself when it is of the simulation's vector
// kind, so keep the vector to follow the node.
struct NodeData : GraphData {
    float mass = 1;
    std::shared_ptr<AbstractVector> initialPostion;
    // The id of the node this one was copied from by Graph::Merge; empty otherwise.
    std::string origID;
};

}  // namespace forcegraph
