#pragma once

#include <memory>

#include "screens/forcegraph/graph/Edge.h"
#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/simulation/IForceDirected.h"
#include "screens/forcegraph/simulation/IRenderer.h"
#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A renderer whose Draw runs one simulation step, then Clear, then drawEdge for every edge and drawNode
// for every node, in graph order.
class AbstractRenderer : public IRenderer {
public:
    explicit AbstractRenderer(std::shared_ptr<IForceDirected> iForceDirected);

    void Draw(float iTimeStep) override;

    std::shared_ptr<IForceDirected> forceDirected;

protected:
    // The edge with the positions of its spring's two points.
    virtual void drawEdge(Edge& iEdge, AbstractVector& iPosition1, AbstractVector& iPosition2) = 0;
    // The node with its point's position.
    virtual void drawNode(Node& iNode, AbstractVector& iPosition) = 0;
};

}  // namespace forcegraph
