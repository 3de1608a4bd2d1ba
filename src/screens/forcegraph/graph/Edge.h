#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "screens/forcegraph/graph/EdgeData.h"
#include "screens/forcegraph/graph/Node.h"

namespace forcegraph {

// A graph edge from Source to Target, identified by its ID: edges of one ID are equal.
class Edge {
public:
    // Without data the edge gets a fresh EdgeData (length 1).
    Edge(std::string iId, NodePtr iSource, NodePtr iTarget, std::optional<EdgeData> iData = std::nullopt);

    std::size_t GetHashCode() const;

    const std::string ID;
    EdgeData Data;
    NodePtr Source;
    NodePtr Target;
    bool Directed = false;
};

inline bool operator==(const Edge& a, const Edge& b) {
    return &a == &b || a.ID == b.ID;
}

using EdgePtr = std::shared_ptr<Edge>;

}  // namespace forcegraph
