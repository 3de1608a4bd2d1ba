/*
 * Advances the simulation and passes the resulting positions to the drawing hooks, edges before
 * nodes.
 */
#include "screens/forcegraph/simulation/AbstractRenderer.h"

#include <utility>

namespace forcegraph {

// The simulation must not be null, since Draw uses it untested.
AbstractRenderer::AbstractRenderer(std::shared_ptr<IForceDirected> iForceDirected)
    : forceDirected(std::move(iForceDirected)) {}

void AbstractRenderer::Draw(float iTimeStep) {
    // Runs before any drawing, so the frame shows this step's positions.
    forceDirected->Calculate(iTimeStep);
    Clear();
    forceDirected->EachEdge([this](Edge& edge, Spring& spring) {
        drawEdge(edge, *spring.point1->position, *spring.point2->position);
    });
    forceDirected->EachNode([this](Node& node, Point& point) { drawNode(node, *point.position); });
}

}  // namespace forcegraph
