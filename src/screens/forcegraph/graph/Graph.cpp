/*
 * Keeps a node list, an edge list, an id index and a map from source to target to edge list in
 * step with one another. The Create methods number new objects from two counters and pass them to
 * AddNode or AddEdge, while detaching and filtering go through RemoveNode or RemoveEdge. Those
 * four therefore hold the bookkeeping, and each notifies once its own update is done. Bulk
 * operations notify along the way, so a listener can see a batch half finished.
 */
#include "screens/forcegraph/graph/Graph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace forcegraph {

namespace {

// OrderedMap keeps no removal: the entries but `key`, in their order.
template <class V>
void EraseKey(OrderedMap<V>& map, const std::string& key) {
    // The kept values move into a new map, so pointers to values of the old one must not be used
    // after the call.
    OrderedMap<V> kept;
    for (auto& [entryKey, value] : map) {
        if (entryKey != key) kept.TryAdd(entryKey, std::move(value));
    }
    map = std::move(kept);
}

// Compares the pointed-to objects, not the pointers, so another object equal to `item` counts as
// present. Entries must not be null.
template <class T>
bool ContainsEqual(const std::vector<std::shared_ptr<T>>& list, const T& item) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::shared_ptr<T>& entry) { return *entry == item; });
}

// Removes the first element equal to `item`.
template <class T>
void RemoveEqual(std::vector<std::shared_ptr<T>>& list, const T& item) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const std::shared_ptr<T>& entry) { return *entry == item; });
    if (found != list.end()) list.erase(found);
}

template <class T>
std::shared_ptr<T> LastLabelled(const std::vector<std::shared_ptr<T>>& list, const std::string& label) {
    const auto found = std::find_if(list.rbegin(), list.rend(), [&](const std::shared_ptr<T>& entry) {
        return entry->Data.label == label;
    });
    return found == list.rend() ? nullptr : *found;
}

void RequireNode(const NodePtr& node) {
    if (!node) throw std::invalid_argument("no node given");
}

// AddEdge and RemoveEdge read the IDs of both ends as map keys, so neither end may be null.
void RequireEdge(const EdgePtr& edge) {
    if (!edge || !edge->Source || !edge->Target)
        throw std::invalid_argument("an edge needs a source and a target");
}

}  // namespace

// The id counters are not reset: if the last node made was 2, the next one after Clear is 3.
void Graph::Clear() {
    m_nodes.clear();
    m_edges.clear();
    m_adjacencySet.Clear();
    m_nodeSet.clear();
    m_eventListeners.clear();
}

NodePtr Graph::AddNode(NodePtr iNode) {
    RequireNode(iNode);
    // Tested before the assignment below, which makes the id present and would keep a new node out
    // of the list.
    if (!m_nodeSet.contains(iNode->ID)) m_nodes.push_back(iNode);
    m_nodeSet[iNode->ID] = iNode;
    notify();
    return iNode;
}

EdgePtr Graph::AddEdge(EdgePtr iEdge) {
    RequireEdge(iEdge);
    if (!ContainsEqual(m_edges, *iEdge)) m_edges.push_back(iEdge);
    // Both levels are created on demand, so each Find has an entry to return. For a→b and then
    // a→c, the first call makes a's map with a list for b, and the second adds a list for c to
    // that same map.
    m_adjacencySet.TryAdd(iEdge->Source->ID, TargetMap());
    TargetMap& targets = *m_adjacencySet.Find(iEdge->Source->ID);
    targets.TryAdd(iEdge->Target->ID, AdjacencyList());
    AdjacencyList& list = *targets.Find(iEdge->Target->ID);
    if (!ContainsEqual(list, *iEdge)) list.push_back(iEdge);
    notify();
    return iEdge;
}

void Graph::CreateNodes(const std::vector<NodeData>& iDataList) {
    for (const NodeData& data : iDataList) CreateNode(data);
}

void Graph::CreateNodes(const std::vector<std::string>& iNameList) {
    for (const std::string& name : iNameList) CreateNode(name);
}

void Graph::CreateEdges(const std::vector<Triple<std::string, std::string, EdgeData>>& iDataList) {
    for (const auto& entry : iDataList) {
        // Edges made before the failing entry stay. With nodes 0 and 1, the entries (0,1), (0,5),
        // (1,0) leave just the edge 0→1.
        if (!m_nodeSet.contains(entry.first) || !m_nodeSet.contains(entry.second)) return;
        CreateEdge(entry.first, entry.second, entry.third);
    }
}

void Graph::CreateEdges(const std::vector<Pair<std::string, std::string>>& iDataList) {
    for (const auto& entry : iDataList) {
        if (!m_nodeSet.contains(entry.first) || !m_nodeSet.contains(entry.second)) return;
        CreateEdge(entry.first, entry.second, std::nullopt);
    }
}

NodePtr Graph::CreateNode(const NodeData& data) {
    auto node = std::make_shared<Node>(std::to_string(m_nextNodeId), data);
    // Advanced before AddNode notifies, so a listener that creates a node in GraphChanged gets a
    // number of its own.
    m_nextNodeId++;
    return AddNode(std::move(node));
}

NodePtr Graph::CreateNode(const std::string& label) {
    NodeData data;
    data.label = label;
    return CreateNode(data);
}

EdgePtr Graph::CreateEdge(const NodePtr& iSource, const NodePtr& iTarget, std::optional<EdgeData> iData) {
    // Returns before the counter moves, so a missing end uses up no edge number.
    if (!iSource || !iTarget) return nullptr;
    auto edge = std::make_shared<Edge>(std::to_string(m_nextEdgeId), iSource, iTarget, std::move(iData));
    m_nextEdgeId++;
    return AddEdge(std::move(edge));
}

// Looks the ends up in the id index, so where two nodes were added under one ID the edge gets the
// later one.
EdgePtr Graph::CreateEdge(const std::string& iSourceId, const std::string& iTargetId,
                          std::optional<EdgeData> iData) {
    const auto source = m_nodeSet.find(iSourceId);
    const auto target = m_nodeSet.find(iTargetId);
    if (source == m_nodeSet.end() || target == m_nodeSet.end()) return nullptr;
    return CreateEdge(source->second, target->second, std::move(iData));
}

// Finds one direction only: an edge a→b is not returned for (b, a). RemoveEdge drops emptied
// lists, so a pair whose last edge is gone gives null, not an empty list.
const std::vector<EdgePtr>* Graph::GetEdges(const Node& iNode1, const Node& iNode2) const {
    const TargetMap* targets = m_adjacencySet.Find(iNode1.ID);
    return targets ? targets->Find(iNode2.ID) : nullptr;
}

std::vector<EdgePtr> Graph::GetEdges(const Node& iNode) const {
    std::vector<EdgePtr> result;
    const auto append = [&result](const TargetMap& targets) {
        for (const auto& [targetId, list] : targets) result.insert(result.end(), list.begin(), list.end());
    };
    // With edges a→b and b→c, asking for b gives b→c and then a→b.
    if (const TargetMap* own = m_adjacencySet.Find(iNode.ID)) append(*own);
    for (const auto& [sourceId, targets] : m_adjacencySet) {
        if (sourceId != iNode.ID) append(targets);
    }
    return result;
}

// The node leaves the index and the list before its edges go, so listeners told of the edge
// removals no longer find it there. A node with two edges causes three notifications: one for each
// edge and a last one from DetachNode.
void Graph::RemoveNode(NodePtr iNode) {
    RequireNode(iNode);
    m_nodeSet.erase(iNode->ID);
    RemoveEqual(m_nodes, *iNode);
    DetachNode(std::move(iNode));
}

void Graph::DetachNode(NodePtr iNode) {
    RequireNode(iNode);
    // A copy, because RemoveEdge erases from m_edges during the loop.
    const std::vector<EdgePtr> snapshot = m_edges;
    for (const EdgePtr& edge : snapshot) {
        if (edge->Source->ID == iNode->ID || edge->Target->ID == iNode->ID) RemoveEdge(edge);
    }
    notify();
}

// Cleans up from the inside out: the edge, then its emptied list, then the source left without
// targets. An edge that is not in the graph changes nothing but still notifies.
void Graph::RemoveEdge(EdgePtr iEdge) {
    RequireEdge(iEdge);
    RemoveEqual(m_edges, *iEdge);
    if (TargetMap* targets = m_adjacencySet.Find(iEdge->Source->ID)) {
        if (AdjacencyList* list = targets->Find(iEdge->Target->ID)) {
            RemoveEqual(*list, *iEdge);
            // EraseKey assigns the rebuilt map back into *targets, so `targets` stays valid for
            // the test below while `list` does not.
            if (list->empty()) EraseKey(*targets, iEdge->Target->ID);
        }
        if (targets->empty()) EraseKey(m_adjacencySet, iEdge->Source->ID);
    }
    notify();
}

void Graph::Merge(const Graph& another) {
    // Copies first: `another` may be this graph.
    const std::vector<NodePtr> otherNodes = another.m_nodes;
    const std::vector<EdgePtr> otherEdges = another.m_edges;
    // Checks all the edges before anything is added, so a throw leaves the graph as it was.
    for (const EdgePtr& edge : otherEdges) {
        if (!CanMergeEdge(another, edge->Source->ID) || !CanMergeEdge(another, edge->Target->ID)) {
            throw std::invalid_argument("Merge: edge " + edge->ID + " has an end outside its graph");
        }
    }
    // If the next node number is 3, merging nodes 0 and 1 with an edge 0→1 adds nodes 3 and 4,
    // with origID 0 and 1, and an edge 3→4.
    for (const NodePtr& node : otherNodes) {
        auto copy = std::make_shared<Node>(std::to_string(m_nextNodeId), node->Data);
        AddNode(copy);
        m_nextNodeId++;
        copy->Data.origID = node->ID;
    }
    for (const EdgePtr& edge : otherEdges) {
        auto copy = std::make_shared<Edge>(std::to_string(m_nextEdgeId), FirstCopyOf(edge->Source->ID),
                                           FirstCopyOf(edge->Target->ID), edge->Data);
        AddEdge(std::move(copy));
        m_nextEdgeId++;
    }
}

// Iterates over a copy, since RemoveNode shortens m_nodes. The edges of a removed node go with it.
void Graph::FilterNodes(const std::function<bool(const Node&)>& match) {
    const std::vector<NodePtr> snapshot = m_nodes;
    for (const NodePtr& node : snapshot) {
        if (!match(*node)) RemoveNode(node);
    }
}

void Graph::FilterEdges(const std::function<bool(const Edge&)>& match) {
    const std::vector<EdgePtr> snapshot = m_edges;
    for (const EdgePtr& edge : snapshot) {
        if (!match(*edge)) RemoveEdge(edge);
    }
}

// The listener must not be null, as notify calls each entry untested. The graph shares ownership
// of it until Clear.
void Graph::AddGraphListener(std::shared_ptr<IGraphEventListener> iListener) {
    m_eventListeners.push_back(std::move(iListener));
}

NodePtr Graph::GetNode(const std::string& label) const {
    return LastLabelled(m_nodes, label);
}

EdgePtr Graph::GetEdge(const std::string& label) const {
    return LastLabelled(m_edges, label);
}

void Graph::notify() const {
    // A listener may add listeners: they hear the next change.
    const auto listeners = m_eventListeners;
    for (const auto& listener : listeners) listener->GraphChanged();
}

// Tells before the merge whether FirstCopyOf will find this end afterwards: a copy is already
// here, or `another` lists the node and it is about to be copied.
bool Graph::CanMergeEdge(const Graph& another, const std::string& endId) const {
    return FirstCopyOf(endId) || std::any_of(another.m_nodes.begin(), another.m_nodes.end(),
                                             [&](const NodePtr& node) { return node->ID == endId; });
}

// The earliest match wins, so after a second merge of the same graph the new edges join the copies
// made by the first.
NodePtr Graph::FirstCopyOf(const std::string& origID) const {
    const auto found = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const NodePtr& node) { return node->Data.origID == origID; });
    return found == m_nodes.end() ? nullptr : *found;
}

}  // namespace forcegraph
