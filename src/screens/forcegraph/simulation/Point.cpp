/*
 * Builds a node's moving body and compares bodies by position alone: points of different nodes at
 * one place are equal and hash alike, and a hash changes as its point moves.
 */
#include "screens/forcegraph/simulation/Point.h"

#include <utility>

namespace forcegraph {

Point::Point(std::shared_ptr<AbstractVector> iPosition, std::shared_ptr<AbstractVector> iVelocity,
             std::shared_ptr<AbstractVector> iAcceleration, NodePtr iNode)
    : position(std::move(iPosition)),
      velocity(std::move(iVelocity)),
      acceleration(std::move(iAcceleration)),
      node(std::move(iNode)) {}

int Point::GetHashCode() const {
    return position->GetHashCode();
}

bool operator==(const Point& a, const Point& b) {
    return &a == &b || *a.position == *b.position;
}

}  // namespace forcegraph
