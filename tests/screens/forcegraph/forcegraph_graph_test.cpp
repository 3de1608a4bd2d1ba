/*
 * Exercises the graph container on its own: how nodes and edges get their ids, how lookups by id,
 * label and pair of ends resolve, what removing, filtering and merging do to the edges, and when
 * listeners are told. Each test builds its own Graph, so created ids start again at "0". Helpers
 * reduce edge lists to ids, which lets a test compare content and order in one step. Listeners in
 * the last test write into one shared journal, so the order of calls across several listeners can
 * be read from a single list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/forcegraph/graph/Graph.h"
#include "screens/forcegraph/vector/FDGVector2.h"

namespace {

using namespace forcegraph;

// Writes its name into a shared journal on every change.
class JournalListener : public IGraphEventListener {
public:
    // Shares ownership of the journal, so the test can go on reading it after the graph has
    // dropped its listeners.
    JournalListener(std::shared_ptr<std::vector<std::string>> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}
    void GraphChanged() override { _journal->push_back(_name); }

private:
    std::shared_ptr<std::vector<std::string>> _journal;
    std::string _name;
};

NodeData Labelled(const std::string& label) {
    NodeData data;
    data.label = label;
    return data;
}

// Keeps the order of the list, so comparing the result checks order as well as membership.
std::vector<std::string> IdsOf(const std::vector<EdgePtr>& edges) {
    std::vector<std::string> ids;
    for (const EdgePtr& edge : edges) ids.push_back(edge->ID);
    return ids;
}

TEST(ForceGraphGraphTest, ANodeCopiesItsDataButSharesTheInitialVector) {
    NodeData data = Labelled("a");
    data.mass = 3;
    data.origID = "7";
    data.initialPostion = std::make_shared<FDGVector2>(1, 2);
    const Node node("n", data);
    // Compares the pointers, not the coordinates: node and data hold the same vector object.
    EXPECT_EQ(node.Data.initialPostion, data.initialPostion);
    EXPECT_EQ(node.Data.label, "a");
    EXPECT_EQ(node.Data.mass, 3);
    // The data said "7", but a new node does not take over an origin id.
    EXPECT_EQ(node.Data.origID, "");
    EXPECT_FALSE(node.Pinned);
    // The two nodes differ in label, mass and vector, so equality and hash cannot depend on the
    // data.
    EXPECT_EQ(node, Node("n", NodeData()));
    EXPECT_EQ(node.GetHashCode(), Node("n", NodeData()).GetHashCode());
    // The edge itself accepts null ends; without data its length falls back to 1.
    EXPECT_EQ(Edge("e", nullptr, nullptr, std::nullopt).Data.length, 1);
}

TEST(ForceGraphGraphTest, ASecondNodeOfOneIdStaysOutOfTheListWhileTheMapPointsAtIt) {
    Graph graph;
    const NodePtr first = graph.AddNode(std::make_shared<Node>("x", Labelled("first")));
    const NodePtr second = graph.AddNode(std::make_shared<Node>("x", Labelled("second")));
    const NodePtr other = graph.AddNode(std::make_shared<Node>("y", NodeData()));
    // Three nodes were added but two are listed: the first "x" and "y".
    ASSERT_EQ(graph.nodes().size(), 2u);
    EXPECT_EQ(graph.nodes()[0], first);
    // Edges by id find the node of the map.
    EXPECT_EQ(graph.CreateEdge("x", "y", std::nullopt)->Source, second);
    // An unknown id or a null end gives a null edge instead of an exception.
    EXPECT_EQ(graph.CreateEdge("x", "z", std::nullopt), nullptr);
    EXPECT_EQ(graph.CreateEdge(other, nullptr, std::nullopt), nullptr);
}

TEST(ForceGraphGraphTest, CreatingNumbersNodesAndEdgesAndStopsEdgesAtTheFirstMissingId) {
    Graph graph;
    graph.CreateNodes(std::vector<std::string>{"a", "b"});
    graph.CreateNodes(std::vector<NodeData>{Labelled("c")});
    ASSERT_EQ(graph.nodes().size(), 3u);
    // Both overloads draw on one counter: "a" and "b" took "0" and "1", so "c" gets "2" whatever
    // its label.
    EXPECT_EQ(graph.nodes()[2]->ID, "2");
    EXPECT_EQ(graph.nodes()[2]->Data.label, "c");

    EdgeData longer;
    longer.length = 5;
    // The third entry names the missing node "9", and creation stops there. The fourth is never
    // made, although nodes "0" and "2" both exist.
    graph.CreateEdges(std::vector<Triple<std::string, std::string, EdgeData>>{
        {"0", "1", longer}, {"1", "2", longer}, {"2", "9", longer}, {"0", "2", longer}});
    EXPECT_EQ(IdsOf(graph.edges()), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(graph.edges()[1]->Data.length, 5);

    // Again one edge is made before "9" ends the run. It gets id "2", which shows that the failed
    // entry above used up no edge id.
    graph.CreateEdges(std::vector<Pair<std::string, std::string>>{{"2", "0"}, {"9", "0"}, {"0", "1"}});
    EXPECT_EQ(IdsOf(graph.edges()), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(graph.edges()[2]->Data.length, 1);
}

TEST(ForceGraphGraphTest, LookUpsByLabelReturnTheLastMatch) {
    Graph graph;
    graph.CreateNode("shared");
    const NodePtr later = graph.CreateNode("shared");
    EdgeData data;
    data.label = "e";
    graph.CreateEdge(graph.nodes()[0], later, data);
    const EdgePtr laterEdge = graph.CreateEdge(later, graph.nodes()[0], data);
    EXPECT_EQ(graph.GetNode("shared"), later);
    EXPECT_EQ(graph.GetEdge("e"), laterEdge);
    EXPECT_EQ(graph.GetNode("none"), nullptr);
    EXPECT_EQ(graph.GetEdge("none"), nullptr);
}

TEST(ForceGraphGraphTest, EdgesAreKeptBySourceAndTargetAndRemovingTheLastLeavesNoEmptyEntry) {
    Graph graph;
    const NodePtr a = graph.CreateNode("a");
    const NodePtr b = graph.CreateNode("b");
    const NodePtr c = graph.CreateNode("c");
    const EdgePtr cToA = graph.CreateEdge(c, a, std::nullopt);
    // Created second, so its id is "1". It still comes first in the list for a below, because it
    // starts at a while "0" only ends there.
    const EdgePtr aToB = graph.CreateEdge(a, b, std::nullopt);
    // Adding the same edge again changes nothing: the counts below stay at 2 and 1.
    graph.AddEdge(aToB);
    EXPECT_EQ(graph.edges().size(), 2u);
    ASSERT_NE(graph.GetEdges(*a, *b), nullptr);
    EXPECT_EQ(graph.GetEdges(*a, *b)->size(), 1u);
    // Direction matters: an edge from a to b is not found when asked for from b to a.
    EXPECT_EQ(graph.GetEdges(*b, *a), nullptr);
    // Every edge, the node's own first.
    EXPECT_EQ(IdsOf(graph.GetEdges(*a)), (std::vector<std::string>{"1", "0"}));

    graph.RemoveEdge(aToB);
    // With its last edge gone the pair gives null again, not an empty list.
    EXPECT_EQ(graph.GetEdges(*a, *b), nullptr);
    EXPECT_EQ(IdsOf(graph.GetEdges(*a)), (std::vector<std::string>{"0"}));
    // Adding is stricter than constructing: an Edge may have a null end, but the graph refuses it.
    EXPECT_THROW(graph.AddEdge(std::make_shared<Edge>("x", a, nullptr, std::nullopt)), std::invalid_argument);
    EXPECT_THROW(graph.AddNode(nullptr), std::invalid_argument);
    EXPECT_THROW(graph.RemoveEdge(nullptr), std::invalid_argument);
}

TEST(ForceGraphGraphTest, RemovingANodeTakesItsEdgesAndFiltersRemoveWhatDoesNotMatch) {
    Graph graph;
    graph.CreateNodes(std::vector<std::string>{"a", "b", "c"});
    const auto& nodes = graph.nodes();
    graph.CreateEdge(nodes[0], nodes[1], std::nullopt);
    graph.CreateEdge(nodes[2], nodes[1], std::nullopt);
    graph.CreateEdge(nodes[0], nodes[2], std::nullopt);

    // Edges "0" (a to b) and "1" (c to b) both touch b and go with it; "2" (a to c) stays.
    graph.RemoveNode(nodes[1]);
    ASSERT_EQ(graph.nodes().size(), 2u);
    EXPECT_EQ(IdsOf(graph.edges()), (std::vector<std::string>{"2"}));
    // The removed node's id no longer resolves, so an edge cannot be made from it.
    EXPECT_EQ(graph.CreateEdge("1", "0", std::nullopt), nullptr);

    // The predicate says what to keep. Edge "2" fails it and is removed.
    graph.FilterEdges([](const Edge& edge) { return edge.ID != "2"; });
    EXPECT_TRUE(graph.edges().empty());
    graph.FilterNodes([](const Node& node) { return node.Data.label == "c"; });
    ASSERT_EQ(graph.nodes().size(), 1u);
    EXPECT_EQ(graph.nodes()[0]->Data.label, "c");
}

TEST(ForceGraphGraphTest, MergeCopiesNodesWithTheirOriginAndJoinsEdgesToTheCopies) {
    Graph other;
    other.CreateNodes(std::vector<std::string>{"p", "q"});
    // Runs from the second node to the first, so the checks below would notice if merging swapped
    // the ends.
    other.CreateEdge(other.nodes()[1], other.nodes()[0], std::nullopt);

    Graph graph;
    graph.CreateNode("own");
    // The copies take new ids from this graph: p was "0" and becomes "1", with "0" kept as its
    // origin id. q becomes node "2".
    graph.Merge(other);
    ASSERT_EQ(graph.nodes().size(), 3u);
    EXPECT_EQ(graph.nodes()[1]->ID, "1");
    EXPECT_EQ(graph.nodes()[1]->Data.origID, "0");
    EXPECT_EQ(graph.nodes()[2]->Data.label, "q");
    ASSERT_EQ(graph.edges().size(), 1u);
    EXPECT_EQ(graph.edges()[0]->Source, graph.nodes()[2]);
    EXPECT_EQ(graph.edges()[0]->Target, graph.nodes()[1]);

    // A second merge joins its edges to the first copies of each origin.
    graph.Merge(other);
    ASSERT_EQ(graph.edges().size(), 2u);
    EXPECT_EQ(graph.edges()[1]->Source, graph.nodes()[2]);

    Graph dangling;
    // The ends of this edge were never added as nodes, so merging finds no copies to join it to
    // and throws.
    dangling.AddEdge(std::make_shared<Edge>("e", std::make_shared<Node>("out", NodeData()),
                                            std::make_shared<Node>("side", NodeData()), std::nullopt));
    EXPECT_THROW(graph.Merge(dangling), std::invalid_argument);
    // One own node plus two copies from each of the two merges; the failed merge added nothing.
    EXPECT_EQ(graph.nodes().size(), 5u);
    EXPECT_EQ(graph.edges().size(), 2u);
}

TEST(ForceGraphGraphTest, ListenersHearEveryChangeInOrderAndClearDropsThemSilently) {
    Graph graph;
    auto journal = std::make_shared<std::vector<std::string>>();
    auto first = std::make_shared<JournalListener>(journal, "first");
    graph.AddGraphListener(first);
    graph.AddGraphListener(std::make_shared<JournalListener>(journal, "second"));
    // Registering a listener twice is allowed and makes it heard twice, so each change writes
    // three entries.
    graph.AddGraphListener(first);

    const NodePtr a = graph.CreateNode("a");
    EXPECT_EQ(*journal, (std::vector<std::string>{"first", "second", "first"}));
    graph.CreateEdge(a, a, std::nullopt);
    // Detaching notifies once per removed edge, then once more.
    graph.DetachNode(a);
    // Three entries each for the new node, the new edge, the edge removed by detaching and the
    // detaching itself: 4 × 3 = 12. The self-loop counts as one edge.
    EXPECT_EQ(journal->size(), 12u);

    journal->clear();
    graph.Clear();
    // Would write three entries if the listeners were still attached.
    graph.CreateNode("b");
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(graph.edges().empty());
    EXPECT_EQ(graph.nodes().size(), 1u);
}

}  // namespace
