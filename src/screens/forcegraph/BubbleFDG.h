#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "screens/forcegraph/UIFDGNode.h"
#include "screens/forcegraph/graph/Graph.h"
#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/simulation/AbstractRenderer.h"
#include "screens/forcegraph/simulation/ForceDirected2D.h"
#include "screens/forcegraph/vector/AbstractVector.h"

// Spreads overlapping screen markers apart with a short force-directed run, inside one call: every pair
// of markers whose centres are closer than their mean size repels, marks stay pinned, bubbles move.
// The movable markers are reported together, exactly once a run: after the first step whose total
// energy is below the threshold, or after a forced 50th step. A run starts afresh from the markers'
// current local positions. One per screen; main thread only.
class BubbleFDG {
public:
    using OnSetPosition = std::function<void(UIFDGNode::UIFDGNodeType type, int id,
                                             const forcegraph::AbstractVector& position)>;

    // One graph node per marker, with the marker's size, id and kind.
    class FDGNode final : public forcegraph::Node {
    public:
        using Node::Node;

        float size = 0;
        UIFDGNode::UIFDGNodeType nodeType = UIFDGNode::UIFDGNodeType::Bubble;
        int id = 0;
    };

    // Reports the movable nodes once the simulation has settled, or in the forced last step.
    class FDGRenderer final : public forcegraph::AbstractRenderer {
    public:
        FDGRenderer(std::shared_ptr<forcegraph::IForceDirected> iForceDirected, OnSetPosition onSetPosition);

        void Clear() override {}

        bool forceRender = false;

    protected:
        void drawEdge(forcegraph::Edge&, forcegraph::AbstractVector&, forcegraph::AbstractVector&) override {}
        void drawNode(forcegraph::Node& iNode, forcegraph::AbstractVector& iPosition) override;

    private:
        OnSetPosition _onSetPosition;
    };

    BubbleFDG();

    // Lays the markers out, in list order, and reports each movable marker's new local position (an
    // FDGVector2) through `onSetPosition` before it returns. Markers of one node id after the first
    // are left out. An error ends the run in the debug log; what was reported stays reported.
    void StartSimulatePos(const std::vector<const UIFDGNode*>& uiFDGNodes,
                          const OnSetPosition& onSetPosition);

private:
    void _Simulate(const std::vector<const UIFDGNode*>& uiFDGNodes, const OnSetPosition& onSetPosition);
    void _AddNode(const UIFDGNode& marker);
    // At most maxCount − 1 steps until settled, then one forced step.
    void _UpdateFDG(int maxCount, float dt);
    // Repulsion only while the centres' distance + 0.1 is at most the mean size.
    void _CustomApplyCoulombsLaw(forcegraph::Node& iNode1, forcegraph::Node& iNode2,
                                 forcegraph::Point& iPoint1, forcegraph::Point& iPoint2) const;

    std::shared_ptr<forcegraph::Graph> _fdgGraph;
    std::shared_ptr<forcegraph::ForceDirected2D> _fdgforceDirected2D;
    std::shared_ptr<FDGRenderer> _fdgRenderer;
    // Of this run's markers: no pair farther apart than this overlaps.
    float _largestMeanSize = 0;
    float fdgRepulsion = 900000.0f;
    float fdgDamping = 0.2f;
    float fdgThreadhold = 0.1f;
    float fdgStiffness = 81.76f;
    float fdgMovableNodeMass = 3.0f;
};
