/*
 * The out-of-line part of the 2D vector: cloning, the perpendicular, hashing and the factories.
 */
#include "screens/forcegraph/vector/FDGVector2.h"

#include "screens/forcegraph/Util.h"

namespace forcegraph {

std::unique_ptr<AbstractVector> FDGVector2::Clone() const {
    return std::make_unique<FDGVector2>(*this);
}

FDGVector2 FDGVector2::Normal() const {
    return FDGVector2(-y, x);
}

int FDGVector2::GetHashCode() const {
    return IntegerPart(x) ^ IntegerPart(y);
}

FDGVector2 FDGVector2::Zero() {
    return FDGVector2(0, 0);
}

FDGVector2 FDGVector2::Identity() {
    return FDGVector2(1, 1);
}

FDGVector2 FDGVector2::Random() {
    // Separate statements fix the order of the draws, which constructor arguments would leave
    // open. A draw of 0.75 gives 2.5.
    const float randomX = (Util::Random() - 0.5f) * 10.0f;
    const float randomY = (Util::Random() - 0.5f) * 10.0f;
    return FDGVector2(randomX, randomY);
}

FDGVector2 operator/(float n, const FDGVector2& a) {
    return a / n;
}

}  // namespace forcegraph
