#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "screens/forcegraph/graph/NodeData.h"

namespace forcegraph {

// A graph node, identified by its ID: nodes of one ID are equal.
class Node {
public:
    // Data is a fresh record with the given data's initial position (the same vector object), label and
    // mass; origID stays empty.
    Node(std::string iId, const NodeData& iData);
    virtual ~Node() = default;

    std::size_t GetHashCode() const;

    const std::string ID;
    NodeData Data;
    bool Pinned = false;
};

inline bool operator==(const Node& a, const Node& b) {
    return &a == &b || a.ID == b.ID;
}

using NodePtr = std::shared_ptr<Node>;

}  // namespace forcegraph
