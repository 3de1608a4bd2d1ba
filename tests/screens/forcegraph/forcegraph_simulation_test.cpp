/*
 * Steps the force simulation on tiny graphs whose results can be worked out by hand. The fixture's
 * simulation shares its graph with the test, so nodes added or removed between two steps are
 * picked up by the next one. Each node is tied to a point whose position may be the node's own
 * initial vector, and steps move that point by repulsion, springs and an optional pull to the
 * centre. Further tests cover when the motion counts as settled, the nearest node, the bounding
 * box and the order in which a renderer draws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/forcegraph/graph/Graph.h"
#include "screens/forcegraph/simulation/AbstractRenderer.h"
#include "screens/forcegraph/simulation/ForceDirected2D.h"
#include "screens/forcegraph/simulation/ForceDirected3D.h"
#include "screens/forcegraph/vector/FDGVector2.h"
#include "screens/forcegraph/vector/FDGVector3.h"

namespace {

using namespace forcegraph;

class ForceGraphSimulationTest : public ::testing::Test {
protected:
    // The vector made here becomes the position of the node's point, so a step also moves the
    // node's initial vector.
    NodePtr AddNode(float x, float y, bool pinned = false) {
        NodeData data;
        data.initialPostion = std::make_shared<FDGVector2>(x, y);
        NodePtr node = graph->CreateNode(data);
        node->Pinned = pinned;
        return node;
    }

    // Returns a reference to the live position, which follows later steps. Copy it to compare
    // before and after.
    const AbstractVector& PositionOf(const NodePtr& node) { return *simulation.GetPoint(node)->position; }

    // Must stay declared before the simulation: members are initialized in declaration order, and
    // the simulation is built from this pointer.
    std::shared_ptr<Graph> graph = std::make_shared<Graph>();
    // Damping 1 and mass 1 keep the numbers plain: after one step of 1 s, velocity = force and the
    // position has moved by it.
    ForceDirected2D simulation{graph, 2.0f, 1.0f, 1.0f};
};

TEST_F(ForceGraphSimulationTest, StartsWithTheDefaultsAndPointsOnTheNodesOwnVectors) {
    EXPECT_EQ(simulation.Threadshold(), 0.01f);
    EXPECT_FALSE(simulation.WithinThreashold());
    EXPECT_FALSE(simulation.AttractToCenter());
    // A simulation without a graph is refused at construction.
    EXPECT_THROW(ForceDirected2D(nullptr, 1, 1, 1), std::invalid_argument);

    const NodePtr a = AddNode(1, 2);
    const PointPtr point = simulation.GetPoint(a);
    EXPECT_EQ(point->position, a->Data.initialPostion);
    EXPECT_EQ(simulation.GetPoint(a), point);
    EXPECT_EQ(*point->velocity, FDGVector2(0, 0));

    // Another vector kind is not taken: the point starts at a random place.
    NodeData data;
    // A 3D vector in a 2D simulation, so it cannot serve as the position.
    data.initialPostion = std::make_shared<FDGVector3>(1, 2, 3);
    const PointPtr elsewhere = simulation.GetPoint(graph->CreateNode(data));
    EXPECT_NE(elsewhere->position, data.initialPostion);
    ASSERT_NE(AsKind<FDGVector2>(*elsewhere->position), nullptr);
    // Random components lie within 5 of zero, so the length is at most √50 ≈ 7.07.
    EXPECT_LE(elsewhere->position->Magnitude(), 7.1f);
}

TEST_F(ForceGraphSimulationTest, RepulsionPushesFreeNodesApartTwiceAsHardAsAPinnedOne) {
    const NodePtr left = AddNode(-1, 0);
    const NodePtr right = AddNode(1, 0);
    simulation.Calculate(1.0f);
    // Both ordered pairs act: 2 × 1 ÷ (2.1 × 0.5) each way.
    EXPECT_FLOAT_EQ(PositionOf(left).x, -1 - 2 / 1.05f);
    // Both nodes are free and start as mirror images, so they must end as mirror images too.
    EXPECT_EQ(PositionOf(left), *(PositionOf(right) * -1.0f));

    // A free node pushed by a pinned one takes the whole force: 2 × 1 ÷ 1.1.
    simulation.Clear();
    // The earlier pair no longer pushes after Clear; the value expected below has room for this
    // one partner only.
    const NodePtr pinned = AddNode(0, 0, true);
    const NodePtr pushed = AddNode(1, 0);
    simulation.Calculate(1.0f);
    // The distance is 1 and the divisor 1.1, as 2 gave 2.1 above: 0.1 is added to the distance.
    EXPECT_FLOAT_EQ(PositionOf(pushed).x, 1 + 2 / 1.1f);
    EXPECT_EQ(PositionOf(pinned), FDGVector2(0, 0));
}

TEST_F(ForceGraphSimulationTest, RepulsionSkipsPointsAtEqualPositions) {
    const NodePtr a = AddNode(3, 3);
    const NodePtr b = AddNode(3, 3);
    // Equal positions give no direction to push in. Nothing gains speed, so this single step
    // already counts as settled.
    simulation.Calculate(1.0f);
    EXPECT_EQ(PositionOf(a), FDGVector2(3, 3));
    EXPECT_EQ(PositionOf(b), FDGVector2(3, 3));
    EXPECT_TRUE(simulation.WithinThreashold());
}

TEST_F(ForceGraphSimulationTest, OnlyTheFirstEdgeBetweenTwoNodesPullsAndHasItsSpringCached) {
    // Leaves the springs as the only force, so the end positions come from them alone.
    simulation.SetRepulsion(0);
    const NodePtr a = AddNode(0, 0);
    const NodePtr b = AddNode(3, 0);
    EdgeData data;
    data.length = 1;
    const EdgePtr first = graph->CreateEdge(a, b, data);
    const EdgePtr parallel = graph->CreateEdge(a, b, data);
    const EdgePtr reverse = graph->CreateEdge(b, a, data);

    // Asked for before the other two edges, so this one gets the working spring: its length from
    // the edge data, its K from the stiffness of 2.
    const SpringPtr spring = simulation.GetSpring(*first);
    EXPECT_EQ(simulation.GetSpring(*first), spring);
    EXPECT_EQ(spring->Length, 1);
    EXPECT_EQ(spring->K, 2);
    const SpringPtr inert = simulation.GetSpring(*reverse);
    EXPECT_NE(simulation.GetSpring(*reverse), inert);
    // The reverse edge starts at b, the end point of the first spring.
    EXPECT_EQ(inert->point1, spring->point2);
    EXPECT_EQ(inert->K, 0);
    EXPECT_EQ(simulation.GetSpring(*parallel)->point1, spring->point1);

    // Stretched by 2 with K 2: each end moves 2 towards the other; the other edges add nothing.
    simulation.Calculate(1.0f);
    // The ends pass each other: a goes from 0 to 2 and b from 3 to 1. Had the parallel or the
    // reverse edge pulled as well, they would have moved further.
    EXPECT_EQ(PositionOf(a), FDGVector2(2, 0));
    EXPECT_EQ(PositionOf(b), FDGVector2(1, 0));
}

TEST_F(ForceGraphSimulationTest, StepsFollowNodesAddedAndRemovedBetweenThem) {
    // Lists the ids in the order the simulation visits them, so gaps and reordering show up as
    // well.
    const auto visited = [this] {
        std::vector<std::string> ids;
        simulation.EachNode([&ids](Node& node, Point&) { ids.push_back(node.ID); });
        return ids;
    };
    const NodePtr a = AddNode(-1, 0);
    const NodePtr b = AddNode(1, 0);
    simulation.Calculate(1.0f);
    EXPECT_EQ(visited(), (std::vector<std::string>{"0", "1"}));

    // A node added later gets its point at its own place and is pushed by both.
    const NodePtr c = AddNode(0, 5);
    // Checked before the next step: visiting alone already includes the new node.
    EXPECT_EQ(visited(), (std::vector<std::string>{"0", "1", "2"}));
    simulation.Calculate(1.0f);
    EXPECT_GT(PositionOf(c).y, 5.0f);

    // A removed node is left alone; the node that takes its place in the list has a point of its own.
    graph->RemoveNode(c);
    // A copy, because a reference to the live position would equal itself even if the removed node
    // still moved.
    const FDGVector2 removedAt = KindCast<FDGVector2>(PositionOf(c));
    // Takes the third place in the list, but its id is "3": the id of a removed node is not given
    // out again.
    const NodePtr d = AddNode(0, -5);
    simulation.Calculate(1.0f);
    EXPECT_EQ(visited(), (std::vector<std::string>{"0", "1", "3"}));
    EXPECT_EQ(PositionOf(c), removedAt);
    EXPECT_LT(PositionOf(d).y, -5.0f);
    // Points belong to nodes and not to places in the list.
    EXPECT_NE(simulation.GetPoint(d), simulation.GetPoint(c));
}

TEST_F(ForceGraphSimulationTest, ThePullToTheCentreMovesUnpinnedPointsOnly) {
    simulation.SetRepulsion(0);
    // Off by default, and with the repulsion at zero the only force left.
    simulation.SetAttractToCenter(true);
    const NodePtr free = AddNode(10, 0);
    const NodePtr pinned = AddNode(0, -10, true);
    simulation.Calculate(1.0f);
    // distance × Stiffness × 0.4 = 8 towards the origin.
    EXPECT_EQ(PositionOf(free), FDGVector2(2, 0));
    // A pinned point feels no pull, though it is just as far from the centre.
    EXPECT_EQ(PositionOf(pinned), FDGVector2(0, -10));
}

TEST_F(ForceGraphSimulationTest, EnergyExactlyAtTheThresholdIsNotSettled) {
    const NodePtr a = AddNode(0, 0);
    // Set before GetPoint is first called for this node; the energy below counts on a mass of 4.
    a->Data.mass = 4;
    simulation.GetPoint(a)->velocity->x = 1;
    // Each step halves the velocity: 1 becomes 0.5 in the first step and 0.25 in the second.
    simulation.SetDamping(0.5f);
    // Velocity 0.5: energy 0.5 × 4 × 0.25 = 0.5.
    simulation.SetThreadshold(0.5f);
    // The energy equals the threshold of 0.5 and still does not count as settled: it has to be
    // below.
    simulation.Calculate(0.1f);
    EXPECT_FALSE(simulation.WithinThreashold());
    simulation.SetThreadshold(0.13f);
    // Velocity 0.25 gives 0.5 × 4 × 0.0625 = 0.125, just under 0.13.
    simulation.Calculate(0.1f);
    EXPECT_TRUE(simulation.WithinThreashold());
}

TEST_F(ForceGraphSimulationTest, NearestPrefersTheEarlierNodeOnATie) {
    // Without nodes there is neither a node nor a distance, so callers must check before using the
    // result.
    EXPECT_EQ(simulation.Nearest(FDGVector2(0, 0)).node, nullptr);
    EXPECT_FALSE(simulation.Nearest(FDGVector2(0, 0)).distance);

    // The distances from the origin are 5, 1 and 1, so the second and third node tie and the
    // second wins.
    AddNode(5, 0);
    const NodePtr first = AddNode(0, 1);
    AddNode(-1, 0);
    const NearestPoint nearest = simulation.Nearest(FDGVector2(0, 0));
    EXPECT_EQ(nearest.node, first);
    EXPECT_EQ(nearest.point, simulation.GetPoint(first));
    EXPECT_EQ(nearest.distance, 1.0f);
    // The query point must be of the simulation's own vector kind.
    EXPECT_THROW(simulation.Nearest(FDGVector3(0, 0, 0)), std::invalid_argument);
}

TEST_F(ForceGraphSimulationTest, TheBoundingBoxSpansTwoAroundTheOriginAndEveryPointWithAMargin) {
    AddNode(1, 1);
    AddNode(10, -1);
    // Only the x of 10 reaches beyond the starting square. The width is 12, so the margin is 0.84;
    // the height stays 4, so the margin is 0.28.
    const BoundingBox box = simulation.GetBoundingBox();
    // x from −2 to 10, y from −2 to 2; 7 % of the size on each side.
    EXPECT_FLOAT_EQ(box.bottomLeftFront->x, -2 - 0.84f);
    EXPECT_FLOAT_EQ(box.topRightBack->x, 10 + 0.84f);
    EXPECT_FLOAT_EQ(box.bottomLeftFront->y, -2 - 0.28f);
    EXPECT_FLOAT_EQ(box.topRightBack->y, 2 + 0.28f);
}

TEST(ForceGraphSimulation3DTest, PointsAndTheBoxHaveThreeAxes) {
    auto graph = std::make_shared<Graph>();
    ForceDirected3D simulation(graph, 1, 1, 1);
    NodeData data;
    data.initialPostion = std::make_shared<FDGVector3>(0, 0, 9);
    const NodePtr node = graph->CreateNode(data);
    // A lone node without speed is pushed by nothing, so it still sits at z = 9 for the box below.
    simulation.Calculate(0.1f);
    EXPECT_EQ(simulation.GetPoint(node)->position, data.initialPostion);
    const BoundingBox box = simulation.GetBoundingBox();
    EXPECT_FLOAT_EQ(box.topRightBack->x, 2.28f);
    EXPECT_FLOAT_EQ(box.topRightBack->y, 2.28f);
    // z runs from −2 to 9, and 7 % of 11 is 0.77. x and y keep the size of 4 and its margin of
    // 0.28.
    EXPECT_FLOAT_EQ(box.topRightBack->z, 9.77f);
    EXPECT_FLOAT_EQ(box.bottomLeftFront->z, -2.77f);
}

// Records what a renderer is asked to draw.
class RecordingRenderer : public AbstractRenderer {
public:
    using AbstractRenderer::AbstractRenderer;
    void Clear() override { journal.push_back("clear"); }
    std::vector<std::string> journal;

protected:
    void drawEdge(Edge& edge, AbstractVector& from, AbstractVector& to) override {
        // Coordinates are cut to whole numbers to keep the entries short, so use whole positions
        // in tests.
        journal.push_back("edge " + edge.ID + " " + std::to_string(int(from.x)) + ">" +
                          std::to_string(int(to.x)));
    }
    void drawNode(Node& node, AbstractVector& position) override {
        journal.push_back("node " + node.ID + " " + std::to_string(int(position.x)));
    }
};

TEST_F(ForceGraphSimulationTest, DrawStepsThenClearsThenVisitsEdgesAndNodesInOrder) {
    simulation.SetRepulsion(0);
    // Pinned nodes stay put during the step that Draw makes, so the journal can name exact
    // positions.
    const NodePtr a = AddNode(4, 0, true);
    const NodePtr b = AddNode(7, 0, true);
    graph->CreateEdge(b, a, std::nullopt);
    // A second simulation on the fixture's graph, held by a shared pointer for the renderer, with
    // repulsion 0.
    auto shared = std::make_shared<ForceDirected2D>(graph, 1, 0, 1);
    RecordingRenderer renderer(shared);
    renderer.Draw(0.1f);
    // Edges come before nodes, so nodes are drawn over the ends of their edges.
    EXPECT_EQ(renderer.journal, (std::vector<std::string>{"clear", "edge 0 7>4", "node 0 4", "node 1 7"}));
    // A new simulation starts as not settled, so this also shows that Draw made a step.
    EXPECT_TRUE(shared->WithinThreashold());
}

}  // namespace
