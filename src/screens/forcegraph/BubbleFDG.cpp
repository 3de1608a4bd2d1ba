#include "screens/forcegraph/BubbleFDG.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "framework/DebugUtil.h"
#include "screens/forcegraph/vector/FDGVector2.h"

using forcegraph::AbstractVector;
using forcegraph::FDGVector2;

namespace {

// The node as a layout node, or null. FDGNode is final, so one comparison of run-time types does.
const BubbleFDG::FDGNode* AsFDGNode(const forcegraph::Node& node) {
    return typeid(node) == typeid(BubbleFDG::FDGNode) ? static_cast<const BubbleFDG::FDGNode*>(&node)
                                                      : nullptr;
}

using Simulation = forcegraph::ForceDirected<FDGVector2>;

// The largest mean size of two of the nodes (a node with itself included), computed as the overlap test
// computes a pair's; infinite when a size is not a number, which leaves every pair to the test.
float LargestMeanSize(const std::vector<forcegraph::NodePtr>& nodes) {
    float largest = -std::numeric_limits<float>::infinity();
    for (const forcegraph::NodePtr& node : nodes) {
        const BubbleFDG::FDGNode* marker = AsFDGNode(*node);
        if (!marker) continue;
        if (std::isnan(marker->size)) return std::numeric_limits<float>::infinity();
        largest = std::max(largest, marker->size);
    }
    return (largest + largest) * 0.5f;
}

// The push between two markers along their centres' difference (dx, dy), when they are closer than their
// mean size. Out of line, so that the test before it, which most pairs end in, stays small.
[[gnu::noinline]] void RepelIfOverlapping(forcegraph::Node& iNode1, forcegraph::Node& iNode2,
                                          forcegraph::Point& iPoint1, forcegraph::Point& iPoint2, float dx,
                                          float dy, float distance, float repulsion) {
    const BubbleFDG::FDGNode* node1 = AsFDGNode(iNode1);
    const BubbleFDG::FDGNode* node2 = AsFDGNode(iNode2);
    if (!node1 || !node2) return;
    if ((node1->size + node2->size) * 0.5f < distance) return;
    // A zero delta normalises to zero: a node never pushes itself, nor two markers at one position.
    Simulation::ApplyRepulsion(iNode1, iNode2, iPoint1, iPoint2, FDGVector2(dx, dy).Normalize(), repulsion,
                               distance);
}

}  // namespace

void BubbleFDG::_CustomApplyCoulombsLaw(forcegraph::Node& iNode1, forcegraph::Node& iNode2,
                                        forcegraph::Point& iPoint1, forcegraph::Point& iPoint2) const {
    const FDGVector2 delta = Simulation::PositionOf(iPoint1) - Simulation::PositionOf(iPoint2);
    const float distance = delta.Magnitude() + 0.1f;
    // Most pairs end here, farther apart than any two markers' mean size.
    if (distance > _largestMeanSize) return;
    RepelIfOverlapping(iNode1, iNode2, iPoint1, iPoint2, delta.x, delta.y, distance,
                       _fdgforceDirected2D->Repulsion());
}

BubbleFDG::FDGRenderer::FDGRenderer(std::shared_ptr<forcegraph::IForceDirected> iForceDirected,
                                    OnSetPosition onSetPosition)
    : AbstractRenderer(std::move(iForceDirected)), _onSetPosition(std::move(onSetPosition)) {}

void BubbleFDG::FDGRenderer::drawNode(forcegraph::Node& iNode, AbstractVector& iPosition) {
    const FDGNode* node = AsFDGNode(iNode);
    if (!node || node->Pinned) return;
    if (forceDirected->WithinThreashold() || forceRender) _onSetPosition(node->nodeType, node->id, iPosition);
}

BubbleFDG::BubbleFDG() : _fdgGraph(std::make_shared<forcegraph::Graph>()) {}

void BubbleFDG::StartSimulatePos(const std::vector<const UIFDGNode*>& uiFDGNodes,
                                 const OnSetPosition& onSetPosition) {
    try {
        _Simulate(uiFDGNodes, onSetPosition);
    } catch (const std::exception& e) {
        MirelSDK::DebugUtil::LogError(std::string("BubbleFDG: ") + e.what());
    }
    _fdgforceDirected2D = nullptr;
    _fdgRenderer = nullptr;
}

void BubbleFDG::_Simulate(const std::vector<const UIFDGNode*>& uiFDGNodes,
                          const OnSetPosition& onSetPosition) {
    _fdgGraph->Clear();
    for (const UIFDGNode* marker : uiFDGNodes) {
        if (!marker) throw std::invalid_argument("a marker to lay out is missing");
        _AddNode(*marker);
    }
    _largestMeanSize = LargestMeanSize(_fdgGraph->nodes());
    _fdgforceDirected2D =
        std::make_shared<forcegraph::ForceDirected2D>(_fdgGraph, fdgStiffness, fdgRepulsion, fdgDamping);
    _fdgforceDirected2D->customApplyCoulombsLaw = [this](forcegraph::Node& a, forcegraph::Node& b,
                                                         forcegraph::Point& pa, forcegraph::Point& pb) {
        _CustomApplyCoulombsLaw(a, b, pa, pb);
    };
    _fdgforceDirected2D->SetAttractToCenter(false);
    _fdgforceDirected2D->SetThreadshold(fdgThreadhold);
    _fdgRenderer = std::make_shared<FDGRenderer>(_fdgforceDirected2D, onSetPosition);
    _UpdateFDG(50, 0.03f);
}

void BubbleFDG::_AddNode(const UIFDGNode& marker) {
    const glm::vec3 position = marker.GetPosition(SceneObjectWrapper::Self);
    forcegraph::NodeData data;
    data.mass = fdgMovableNodeMass;
    data.label = "bubble_" + std::to_string(marker.GetId());
    data.initialPostion = std::make_shared<FDGVector2>(position.x, position.y);
    auto node = std::make_shared<FDGNode>(data.label, data);
    _fdgGraph->AddNode(node);
    node->size = marker.Size();
    node->id = marker.GetId();
    node->nodeType = marker.GetNodeType();
    node->Pinned = node->nodeType != UIFDGNode::UIFDGNodeType::Bubble;
}

void BubbleFDG::_UpdateFDG(int maxCount, float dt) {
    for (int i = 0; i < maxCount - 1; ++i) {
        if (!_fdgforceDirected2D) return;
        _fdgRenderer->Draw(dt);
        if (_fdgforceDirected2D->WithinThreashold()) _fdgforceDirected2D = nullptr;
    }
    if (_fdgforceDirected2D) {
        _fdgRenderer->forceRender = true;
        _fdgRenderer->Draw(dt);
        _fdgforceDirected2D = nullptr;
    }
}
