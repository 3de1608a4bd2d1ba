/*
 * Builds an edge from moved-in parts and hashes it by ID alone, so edges that compare equal also
 * hash equally.
 */
#include "screens/forcegraph/graph/Edge.h"

#include <functional>
#include <utility>

namespace forcegraph {

Edge::Edge(std::string iId, NodePtr iSource, NodePtr iTarget, std::optional<EdgeData> iData)
    : ID(std::move(iId)),
      Data(iData.value_or(EdgeData{})),
      Source(std::move(iSource)),
      Target(std::move(iTarget)) {}

std::size_t Edge::GetHashCode() const {
    return std::hash<std::string>{}(ID);
}

}  // namespace forcegraph
