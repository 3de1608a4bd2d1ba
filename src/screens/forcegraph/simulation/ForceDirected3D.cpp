/*
 * Binds the shared simulation to FDGVector3: both overrides forward to helpers inherited from the
 * ForceDirected base, so nothing here differs from the 2D version except the vector kind.
 */
#include "screens/forcegraph/simulation/ForceDirected3D.h"

#include <utility>

namespace forcegraph {

ForceDirected3D::ForceDirected3D(std::shared_ptr<IGraph> iGraph, float iStiffness, float iRepulsion,
                                 float iDamping)
    : ForceDirected(std::move(iGraph), iStiffness, iRepulsion, iDamping) {}

PointPtr ForceDirected3D::GetPoint(const NodePtr& iNode) {
    return PointOf(iNode);
}

BoundingBox ForceDirected3D::GetBoundingBox() {
    return BoxOfPoints();
}

}  // namespace forcegraph
