/*
 * Builds a node from selected fields of the given data and hashes it by ID alone, so nodes that
 * compare equal hash alike.
 */
#include "screens/forcegraph/graph/Node.h"

#include <functional>
#include <utility>

namespace forcegraph {

Node::Node(std::string iId, const NodeData& iData) : ID(std::move(iId)) {
    Data.initialPostion = iData.initialPostion;
    Data.label = iData.label;
    Data.mass = iData.mass;
}

std::size_t Node::GetHashCode() const {
    return std::hash<std::string>{}(ID);
}

}  // namespace forcegraph
