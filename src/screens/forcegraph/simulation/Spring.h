#pragma once

#include <memory>

#include "screens/forcegraph/simulation/Point.h"

namespace forcegraph {

// A spring of rest length `Length` and constant `K` between two points.
class Spring {
public:
    Spring(PointPtr iPoint1, PointPtr iPoint2, float iLength, float iK)
        : point1(std::move(iPoint1)), point2(std::move(iPoint2)), Length(iLength), K(iK) {}

    PointPtr point1;
    PointPtr point2;
    float Length;
    float K;
};

using SpringPtr = std::shared_ptr<Spring>;

}  // namespace forcegraph
