#pragma once

#include <string>

namespace forcegraph {

// What nodes and edges carry for their users.
struct GraphData {
    std::string label;
};

}  // namespace forcegraph
