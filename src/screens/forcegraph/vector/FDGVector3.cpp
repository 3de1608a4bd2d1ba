/*
 * The out-of-line part of the 3D vector: cloning, hashing and the factories, with z taking part
 * throughout.
 */
#include "screens/forcegraph/vector/FDGVector3.h"

#include "screens/forcegraph/Util.h"

namespace forcegraph {

std::unique_ptr<AbstractVector> FDGVector3::Clone() const {
    return std::make_unique<FDGVector3>(*this);
}

int FDGVector3::GetHashCode() const {
    return IntegerPart(x) ^ IntegerPart(y) ^ IntegerPart(z);
}

FDGVector3 FDGVector3::Zero() {
    return FDGVector3(0, 0, 0);
}

FDGVector3 FDGVector3::Identity() {
    return FDGVector3(1, 1, 1);
}

FDGVector3 FDGVector3::Random() {
    // One statement per draw keeps the order x, y, z, since argument evaluation order is
    // unspecified. A draw of 0.25 gives −2.5.
    const float randomX = (Util::Random() - 0.5f) * 10.0f;
    const float randomY = (Util::Random() - 0.5f) * 10.0f;
    const float randomZ = (Util::Random() - 0.5f) * 10.0f;
    return FDGVector3(randomX, randomY, randomZ);
}

}  // namespace forcegraph
