#pragma once

#include <memory>

#include "screens/forcegraph/simulation/ForceDirected.h"
#include "screens/forcegraph/vector/FDGVector2.h"

namespace forcegraph {

// The 2D simulation: points of FDGVector2.
class ForceDirected2D final : public ForceDirected<FDGVector2> {
public:
    ForceDirected2D(std::shared_ptr<IGraph> iGraph, float iStiffness, float iRepulsion, float iDamping);

    // A node's first point sits on its data's initial position when that is an FDGVector2 (the
    // simulation then moves that vector), else at FDGVector2::Random().
    PointPtr GetPoint(const NodePtr& iNode) override;
    BoundingBox GetBoundingBox() override;
};

}  // namespace forcegraph
