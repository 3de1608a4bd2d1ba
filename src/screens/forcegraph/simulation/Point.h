#pragma once

#include <memory>

#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// The moving body of one node. Its vectors are of the simulation's kind; its mass is the node's.
class Point {
public:
    Point(std::shared_ptr<AbstractVector> iPosition, std::shared_ptr<AbstractVector> iVelocity,
          std::shared_ptr<AbstractVector> iAcceleration, NodePtr iNode);

    float mass() const { return node->Data.mass; }
    void SetMass(float value) { node->Data.mass = value; }

    // acceleration += force ÷ mass.
    template <ConcreteVector V>
    void ApplyForce(const V& force) {
        acceleration->Add(force / mass());
    }

    // The position's hash.
    int GetHashCode() const;

    std::shared_ptr<AbstractVector> position;
    std::shared_ptr<AbstractVector> velocity;
    std::shared_ptr<AbstractVector> acceleration;
    NodePtr node;
};

// The same object, or points at equal positions.
bool operator==(const Point& a, const Point& b);

using PointPtr = std::shared_ptr<Point>;

}  // namespace forcegraph
