/*
 * Sets the contract through which a simulation reads a graph and callers change it. Nodes and
 * edges are passed as shared pointers, so a caller can keep one after it has left the graph. Ends
 * can be named by object or by id, and bulk forms take lists of labels, data or id pairs.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/forcegraph/graph/Edge.h"
#include "screens/forcegraph/graph/EdgeData.h"
#include "screens/forcegraph/graph/IGraphEventListener.h"
#include "screens/forcegraph/graph/Node.h"
#include "screens/forcegraph/graph/NodeData.h"
#include "screens/forcegraph/graph/Pair.h"
#include "screens/forcegraph/graph/Triple.h"

namespace forcegraph {

// A forward declaration suffices for the reference in Merge, and Graph.h itself includes this
// header.
class Graph;

// A graph of nodes and edges that tells its listeners about changes. Operations that find nothing give
// null.
class IGraph {
public:
    virtual ~IGraph() = default;

    virtual void Clear() = 0;
    virtual NodePtr AddNode(NodePtr iNode) = 0;
    virtual EdgePtr AddEdge(EdgePtr iEdge) = 0;
    virtual void CreateNodes(const std::vector<NodeData>& iDataList) = 0;
    virtual void CreateNodes(const std::vector<std::string>& iNameList) = 0;
    virtual void CreateEdges(const std::vector<Triple<std::string, std::string, EdgeData>>& iDataList) = 0;
    virtual void CreateEdges(const std::vector<Pair<std::string, std::string>>& iDataList) = 0;
    virtual NodePtr CreateNode(const NodeData& data) = 0;
    virtual NodePtr CreateNode(const std::string& label) = 0;
    // Without iData the edge is created with no data given, as the id-pair form of CreateEdges
    // does.
    virtual EdgePtr CreateEdge(const NodePtr& iSource, const NodePtr& iTarget,
                               std::optional<EdgeData> iData) = 0;
    virtual EdgePtr CreateEdge(const std::string& iSourceId, const std::string& iTargetId,
                               std::optional<EdgeData> iData) = 0;
    // The edges from iNode1 to iNode2, valid until the graph changes; null when there are none.
    virtual const std::vector<EdgePtr>* GetEdges(const Node& iNode1, const Node& iNode2) const = 0;
    virtual void RemoveNode(NodePtr iNode) = 0;
    // Takes away the node's edges but leaves the node itself in the graph.
    virtual void DetachNode(NodePtr iNode) = 0;
    virtual void RemoveEdge(EdgePtr iEdge) = 0;
    virtual void Merge(const Graph& another) = 0;
    virtual void FilterNodes(const std::function<bool(const Node&)>& match) = 0;
    virtual void FilterEdges(const std::function<bool(const Edge&)>& match) = 0;
    virtual void AddGraphListener(std::shared_ptr<IGraphEventListener> iListener) = 0;
    // These refer to the graph's own lists, so copy one before changing the graph while iterating
    // over it.
    virtual const std::vector<NodePtr>& nodes() const = 0;
    virtual const std::vector<EdgePtr>& edges() const = 0;
};

}  // namespace forcegraph
