#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "screens/forcegraph/graph/IGraph.h"

namespace forcegraph {

// Nodes and edges in insertion order, with the node of each id and the edges from each source to each
// target. Every change but Clear tells the listeners, in the order they were added (a listener added
// twice hears it twice). Nodes are kept by ID: a second node of an ID already present stays out of
// `nodes` while the lookups by id find it. Operations given no node or edge, or an edge without both
// ends, throw std::invalid_argument. Main thread only.
class Graph : public IGraph {
public:
    // Empties everything, the listeners included, without telling them.
    void Clear() override;
    NodePtr AddNode(NodePtr iNode) override;
    EdgePtr AddEdge(EdgePtr iEdge) override;
    void CreateNodes(const std::vector<NodeData>& iDataList) override;
    void CreateNodes(const std::vector<std::string>& iNameList) override;
    // Both stop at the first entry whose source or target id is not in the graph.
    void CreateEdges(const std::vector<Triple<std::string, std::string, EdgeData>>& iDataList) override;
    void CreateEdges(const std::vector<Pair<std::string, std::string>>& iDataList) override;
    // Ids are the next node number in decimal.
    NodePtr CreateNode(const NodeData& data) override;
    NodePtr CreateNode(const std::string& label) override;
    // Ids are the next edge number in decimal; null when either end is missing.
    EdgePtr CreateEdge(const NodePtr& iSource, const NodePtr& iTarget,
                       std::optional<EdgeData> iData) override;
    EdgePtr CreateEdge(const std::string& iSourceId, const std::string& iTargetId,
                       std::optional<EdgeData> iData) override;
    const std::vector<EdgePtr>* GetEdges(const Node& iNode1, const Node& iNode2) const override;
    // Every edge of the graph: those leaving iNode first, then those of the other sources.
    std::vector<EdgePtr> GetEdges(const Node& iNode) const;
    void RemoveNode(NodePtr iNode) override;
    // Removes every edge that starts or ends at iNode's ID.
    void DetachNode(NodePtr iNode) override;
    // An adjacency list left empty leaves the map, as does a source left without targets.
    void RemoveEdge(EdgePtr iEdge) override;
    // Adds a copy of every node of `another` (origID = the copied node's ID), then a copy of every edge
    // between the first nodes whose origID names its ends. Throws std::invalid_argument, changing
    // nothing, when an edge's end would have no such node.
    void Merge(const Graph& another) override;
    // Remove every node, or edge, that does not match.
    void FilterNodes(const std::function<bool(const Node&)>& match) override;
    void FilterEdges(const std::function<bool(const Edge&)>& match) override;
    void AddGraphListener(std::shared_ptr<IGraphEventListener> iListener) override;
    const std::vector<NodePtr>& nodes() const override { return m_nodes; }
    const std::vector<EdgePtr>& edges() const override { return m_edges; }

    // The last node, or edge, in list order whose data has this label; null when there is none.
    NodePtr GetNode(const std::string& label) const;
    EdgePtr GetEdge(const std::string& label) const;
    // Tells every listener that the graph changed.
    void notify() const;

private:
    using AdjacencyList = std::vector<EdgePtr>;
    using TargetMap = OrderedMap<AdjacencyList>;

    bool CanMergeEdge(const Graph& another, const std::string& endId) const;
    NodePtr FirstCopyOf(const std::string& origID) const;

    std::vector<NodePtr> m_nodes;
    std::vector<EdgePtr> m_edges;
    std::unordered_map<std::string, NodePtr> m_nodeSet;
    OrderedMap<TargetMap> m_adjacencySet;
    int m_nextNodeId = 0;
    int m_nextEdgeId = 0;
    std::vector<std::shared_ptr<IGraphEventListener>> m_eventListeners;
};

}  // namespace forcegraph
