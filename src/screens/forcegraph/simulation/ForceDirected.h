#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screens/forcegraph/simulation/IForceDirected.h"
#include "screens/forcegraph/vector/FDGVector2.h"
#include "screens/forcegraph/vector/FDGVector3.h"

namespace forcegraph {

// The simulation core over points of the vector kind Vector: one point per node, made on first
// request, and one spring per edge. Calculate advances every point by one step under repulsion between
// every ordered pair of nodes (a node with itself included), the springs of the edges and, when
// AttractToCenter is set, a pull of the unpinned points to the origin; then damps the velocities and
// says whether the total energy fell below Threadshold. Either force law can be replaced by a hook.
// Single precision throughout, in the order written here. Main thread only.
template <ConcreteVector Vector>
class ForceDirected : public IForceDirected {
public:
    using CoulombsLaw = std::function<void(Node&, Node&, Point&, Point&)>;
    using HookesLaw = std::function<void(Edge&)>;

    // Threadshold starts at 0.01, WithinThreashold and AttractToCenter false. Throws
    // std::invalid_argument without a graph.
    ForceDirected(std::shared_ptr<IGraph> iGraph, float iStiffness, float iRepulsion, float iDamping)
        : m_graph(std::move(iGraph)), m_stiffness(iStiffness), m_repulsion(iRepulsion), m_damping(iDamping) {
        RequireGraph(m_graph);
    }

    const std::shared_ptr<IGraph>& graph() const override { return m_graph; }
    // Throws std::invalid_argument without a graph.
    void SetGraph(std::shared_ptr<IGraph> value) {
        RequireGraph(value);
        m_graph = std::move(value);
    }
    float Stiffness() const override { return m_stiffness; }
    void SetStiffness(float value) { m_stiffness = value; }
    float Repulsion() const override { return m_repulsion; }
    void SetRepulsion(float value) { m_repulsion = value; }
    float Damping() const override { return m_damping; }
    void SetDamping(float value) { m_damping = value; }
    float Threadshold() const override { return m_threadshold; }
    void SetThreadshold(float value) override { m_threadshold = value; }
    bool WithinThreashold() const override { return m_withinThreashold; }
    void SetWithinThreashold(bool value) { m_withinThreashold = value; }
    bool AttractToCenter() const { return m_attractToCenter; }
    void SetAttractToCenter(bool value) { m_attractToCenter = value; }

    // Empties the points, the springs and the graph.
    void Clear() override {
        m_bodies = nullptr;
        m_nodePoints.clear();
        m_edgeSprings.clear();
        m_graph->Clear();
    }

    void Calculate(float iTimeStep) override {
        const BodiesPtr held = Bodies();
        const std::vector<Body>& bodies = *held;
        ApplyCoulombsLaw(bodies);
        ApplyHookesLaw();
        if (m_attractToCenter) AttractToCentre(bodies);
        UpdateVelocity(bodies, iTimeStep);
        UpdatePosition(bodies, iTimeStep);
        m_withinThreashold = TotalEnergy(bodies) < m_threadshold;
    }

    void EachEdge(const EdgeAction& del) override {
        const std::vector<EdgePtr> edges = m_graph->edges();
        for (const EdgePtr& edge : edges) del(*edge, *GetSpring(*edge));
    }

    void EachNode(const NodeAction& del) override {
        const BodiesPtr bodies = Bodies();
        for (const Body& body : *bodies) del(*body.node, *body.point);
    }

    // Throws std::invalid_argument for a position of another vector kind. On equal distances the
    // earlier node wins.
    NearestPoint Nearest(const AbstractVector& position) override {
        const Vector& target = KindCast<Vector>(position);
        NearestPoint nearest;
        const BodiesPtr bodies = Bodies();
        for (const Body& body : *bodies) {
            const float distance = (PositionOf(*body.point) - target).Magnitude();
            if (!nearest.distance || distance < *nearest.distance)
                nearest = {body.node, body.point, distance};
        }
        return nearest;
    }

    virtual PointPtr GetPoint(const NodePtr& iNode) = 0;

    // The spring cached under the edge's id. Else, when an earlier edge between the same two nodes
    // (either direction) has one, a new inert spring (length 0, K 0) along it, not cached. Else a new
    // spring between the ends' points with the edge's length and K = Stiffness, cached.
    SpringPtr GetSpring(const Edge& iEdge) {
        if (const auto found = m_edgeSprings.find(iEdge.ID); found != m_edgeSprings.end())
            return found->second;
        if (const SpringPtr forward = FirstSpringAmong(m_graph->GetEdges(*iEdge.Source, *iEdge.Target))) {
            return std::make_shared<Spring>(forward->point1, forward->point2, 0.0f, 0.0f);
        }
        if (const SpringPtr backward = FirstSpringAmong(m_graph->GetEdges(*iEdge.Target, *iEdge.Source))) {
            return std::make_shared<Spring>(backward->point2, backward->point1, 0.0f, 0.0f);
        }
        auto spring = std::make_shared<Spring>(GetPoint(iEdge.Source), GetPoint(iEdge.Target),
                                               iEdge.Data.length, m_stiffness);
        m_edgeSprings.emplace(iEdge.ID, spring);
        return spring;
    }

    // The repulsion between A and B along `direction` (from B to A), falling with `distance`: a pinned
    // node takes a zero force, a free node pushed by a pinned one the whole force, two free nodes twice
    // the force each, in opposite directions.
    static void ApplyRepulsion(const Node& a, const Node& b, Point& pa, Point& pb, const Vector& direction,
                               float repulsion, float distance) {
        if (a.Pinned && b.Pinned) {
            pa.ApplyForce(direction * 0.0f);
            pb.ApplyForce(direction * 0.0f);
        } else if (a.Pinned) {
            pa.ApplyForce(direction * 0.0f);
            pb.ApplyForce(direction * repulsion / -distance);
        } else if (b.Pinned) {
            pa.ApplyForce(direction * repulsion / distance);
            pb.ApplyForce(direction * 0.0f);
        } else {
            pa.ApplyForce(direction * repulsion / (distance * 0.5f));
            pb.ApplyForce(direction * repulsion / (distance * -0.5f));
        }
    }

    // The point's position as this simulation's vector kind (std::invalid_argument otherwise).
    static const Vector& PositionOf(const Point& point) { return KindCast<Vector>(*point.position); }

    // Replace the default repulsion between every ordered pair, and the default spring of every edge.
    CoulombsLaw customApplyCoulombsLaw;
    HookesLaw customApplyDefaultHookesLaw;

protected:
    // The stored point of iNode; on the first request a new point at the node's initial position (the
    // same vector object) when that is a Vector, else at Vector::Random(), at rest.
    PointPtr PointOf(const NodePtr& iNode) {
        if (const auto found = m_nodePoints.find(iNode->ID); found != m_nodePoints.end())
            return found->second;
        const std::shared_ptr<AbstractVector>& initial = iNode->Data.initialPostion;
        std::shared_ptr<AbstractVector> position =
            initial && AsKind<Vector>(*initial) ? initial : std::make_shared<Vector>(Vector::Random());
        auto point = std::make_shared<Point>(std::move(position), std::make_shared<Vector>(Vector::Zero()),
                                             std::make_shared<Vector>(Vector::Zero()), iNode);
        m_nodePoints.emplace(iNode->ID, point);
        return point;
    }

    // The box from −defaultBB to defaultBB on every axis, widened to every point, then grown on each side
    // by defaultPadding of its size.
    BoundingBox BoxOfPoints() {
        Vector bottomLeft = Vector::Identity() * -BoundingBox::defaultBB;
        Vector topRight = Vector::Identity() * BoundingBox::defaultBB;
        const BodiesPtr bodies = Bodies();
        for (const Body& body : *bodies) {
            const Vector& position = PositionOf(*body.point);
            Widen(bottomLeft.x, topRight.x, position.x);
            Widen(bottomLeft.y, topRight.y, position.y);
            if constexpr (std::is_same_v<Vector, FDGVector3>) Widen(bottomLeft.z, topRight.z, position.z);
        }
        const Vector padding = (topRight - bottomLeft) * BoundingBox::defaultPadding;
        BoundingBox box;
        box.bottomLeftFront = std::make_shared<Vector>(bottomLeft - padding);
        box.topRightBack = std::make_shared<Vector>(topRight + padding);
        return box;
    }

    std::unordered_map<std::string, SpringPtr> m_edgeSprings;

private:
    struct Body {
        NodePtr node;
        PointPtr point;
    };
    using BodiesPtr = std::shared_ptr<const std::vector<Body>>;

    // The nodes in graph order with their points (made here on first request, in that order). One step
    // reads them once: its laws do not change the graph. The list is kept while the graph holds the same
    // node objects in the same order, as a node's point, found by its ID, only changes with Clear; the
    // nodes it holds cannot be freed and their addresses reused. A caller holds the list it iterates, so a
    // newer one made meanwhile leaves it whole.
    BodiesPtr Bodies() {
        const std::vector<NodePtr>& nodes = m_graph->nodes();
        if (!m_bodies || !std::ranges::equal(*m_bodies, nodes, {}, &Body::node)) {
            auto bodies = std::make_shared<std::vector<Body>>();
            bodies->reserve(nodes.size());
            for (const NodePtr& node : nodes) bodies->push_back({node, GetPoint(node)});
            m_bodies = std::move(bodies);
        }
        return m_bodies;
    }

    void ApplyCoulombsLaw(const std::vector<Body>& bodies) {
        for (const Body& a : bodies) {
            for (const Body& b : bodies) {
                if (customApplyCoulombsLaw) {
                    customApplyCoulombsLaw(*a.node, *b.node, *a.point, *b.point);
                } else {
                    DefaultCoulombsLaw(*a.node, *b.node, *a.point, *b.point);
                }
            }
        }
    }

    // Skips points at equal positions.
    void DefaultCoulombsLaw(const Node& a, const Node& b, Point& pa, Point& pb) {
        if (pa == pb) return;
        const Vector delta = PositionOf(pa) - PositionOf(pb);
        const float distance = delta.Magnitude() + 0.1f;
        ApplyRepulsion(a, b, pa, pb, delta.Normalize(), m_repulsion, distance);
    }

    void ApplyHookesLaw() {
        const std::vector<EdgePtr> edges = m_graph->edges();
        for (const EdgePtr& edge : edges) {
            if (customApplyDefaultHookesLaw) {
                customApplyDefaultHookesLaw(*edge);
            } else {
                DefaultHookesLaw(*edge);
            }
        }
    }

    void DefaultHookesLaw(const Edge& edge) {
        const SpringPtr spring = GetSpring(edge);
        Point& p1 = *spring->point1;
        Point& p2 = *spring->point2;
        const Vector d = PositionOf(p2) - PositionOf(p1);
        const float displacement = spring->Length - d.Magnitude();
        const Vector direction = d.Normalize();
        const bool pinned1 = p1.node->Pinned;
        const bool pinned2 = p2.node->Pinned;
        if (pinned1 && pinned2) {
            p1.ApplyForce(direction * 0.0f);
            p2.ApplyForce(direction * 0.0f);
        } else if (pinned1) {
            p1.ApplyForce(direction * 0.0f);
            p2.ApplyForce(direction * (displacement * spring->K));
        } else if (pinned2) {
            p1.ApplyForce(direction * -(displacement * spring->K));
            p2.ApplyForce(direction * 0.0f);
        } else {
            p1.ApplyForce(direction * (displacement * spring->K * -0.5f));
            p2.ApplyForce(direction * (displacement * spring->K * 0.5f));
        }
    }

    // Force normalise(−position) × (|position| × Stiffness × 0.4) on every unpinned point.
    void AttractToCentre(const std::vector<Body>& bodies) {
        for (const Body& body : bodies) {
            if (body.node->Pinned) continue;
            const Vector toCentre = PositionOf(*body.point) * -1.0f;
            body.point->ApplyForce(toCentre.Normalize() * (toCentre.Magnitude() * m_stiffness * 0.4f));
        }
    }

    void UpdateVelocity(const std::vector<Body>& bodies, float dt) {
        for (const Body& body : bodies) {
            Point& point = *body.point;
            point.velocity->Add(KindCast<Vector>(*point.acceleration) * dt);
            point.velocity->Multiply(m_damping);
            point.acceleration->SetZero();
        }
    }

    void UpdatePosition(const std::vector<Body>& bodies, float dt) {
        for (const Body& body : bodies) {
            Point& point = *body.point;
            point.position->Add(KindCast<Vector>(*point.velocity) * dt);
        }
    }

    // Σ 0.5 × mass × |velocity|².
    float TotalEnergy(const std::vector<Body>& bodies) const {
        float energy = 0.0f;
        for (const Body& body : bodies) {
            const float speed = body.point->velocity->Magnitude();
            energy += 0.5f * body.point->mass() * speed * speed;
        }
        return energy;
    }

    SpringPtr FirstSpringAmong(const std::vector<EdgePtr>* edges) const {
        if (!edges) return nullptr;
        for (const EdgePtr& edge : *edges) {
            if (const auto found = m_edgeSprings.find(edge->ID); found != m_edgeSprings.end())
                return found->second;
        }
        return nullptr;
    }

    static void RequireGraph(const std::shared_ptr<IGraph>& graph) {
        if (!graph) throw std::invalid_argument("a simulation needs a graph");
    }

    static void Widen(float& low, float& high, float value) {
        if (value < low) low = value;
        if (value > high) high = value;
    }

    // One point per node ID, made by PointOf; changed only there and by Clear, which Bodies relies on.
    std::unordered_map<std::string, PointPtr> m_nodePoints;
    BodiesPtr m_bodies;
    std::shared_ptr<IGraph> m_graph;
    float m_stiffness;
    float m_repulsion;
    float m_damping;
    float m_threadshold = 0.01f;
    bool m_withinThreashold = false;
    bool m_attractToCenter = false;
};

extern template class ForceDirected<FDGVector2>;
extern template class ForceDirected<FDGVector3>;

}  // namespace forcegraph
