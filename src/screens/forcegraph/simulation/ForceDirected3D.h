#pragma once

#include <memory>

#include "screens/forcegraph/simulation/ForceDirected.h"
#include "screens/forcegraph/vector/FDGVector3.h"

namespace forcegraph {

// The 3D simulation: points of FDGVector3.
class ForceDirected3D final : public ForceDirected<FDGVector3> {
public:
    ForceDirected3D(std::shared_ptr<IGraph> iGraph, float iStiffness, float iRepulsion, float iDamping);

    // A node's first point sits on its data's initial position when that is an FDGVector3 (the
    // simulation then moves that vector), else at FDGVector3::Random().
    PointPtr GetPoint(const NodePtr& iNode) override;
    BoundingBox GetBoundingBox() override;
};

}  // namespace forcegraph
