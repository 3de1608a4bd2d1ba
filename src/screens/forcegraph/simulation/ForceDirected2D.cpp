/*
 * Binds the shared simulation to FDGVector2: both overrides forward to helpers inherited from the
 * ForceDirected base, so nothing here differs from the 3D version except the vector kind.
 */
#include "screens/forcegraph/simulation/ForceDirected2D.h"

#include <utility>

namespace forcegraph {

ForceDirected2D::ForceDirected2D(std::shared_ptr<IGraph> iGraph, float iStiffness, float iRepulsion,
                                 float iDamping)
    : ForceDirected(std::move(iGraph), iStiffness, iRepulsion, iDamping) {}

PointPtr ForceDirected2D::GetPoint(const NodePtr& iNode) {
    return PointOf(iNode);
}

BoundingBox ForceDirected2D::GetBoundingBox() {
    return BoxOfPoints();
}

}  // namespace forcegraph
