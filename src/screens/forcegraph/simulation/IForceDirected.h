#pragma once

#include <functional>
#include <memory>

#include "screens/forcegraph/graph/Edge.h"
#include "screens/forcegraph/graph/IGraph.h"
#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/simulation/BoundingBox.h"
#include "screens/forcegraph/simulation/NearestPoint.h"
#include "screens/forcegraph/simulation/Point.h"
#include "screens/forcegraph/simulation/Spring.h"

namespace forcegraph {

using EdgeAction = std::function<void(Edge&, Spring&)>;
using NodeAction = std::function<void(Node&, Point&)>;

// A force-directed simulation over a graph, advanced one step at a time.
class IForceDirected {
public:
    virtual ~IForceDirected() = default;

    virtual const std::shared_ptr<IGraph>& graph() const = 0;
    virtual float Stiffness() const = 0;
    virtual float Repulsion() const = 0;
    virtual float Damping() const = 0;
    virtual float Threadshold() const = 0;
    virtual void SetThreadshold(float value) = 0;
    // Whether the last step ended with the total energy below Threadshold.
    virtual bool WithinThreashold() const = 0;
    virtual void Clear() = 0;
    virtual void Calculate(float iTimeStep) = 0;
    virtual void EachEdge(const EdgeAction& del) = 0;
    virtual void EachNode(const NodeAction& del) = 0;
    virtual NearestPoint Nearest(const AbstractVector& position) = 0;
    virtual BoundingBox GetBoundingBox() = 0;
};

}  // namespace forcegraph
