#pragma once

#include <memory>

#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A 3D vector, a value: the operators make new vectors.
class FDGVector3 final : public AbstractVector {
public:
    FDGVector3() = default;
    FDGVector3(float iX, float iY, float iZ) : AbstractVector(iX, iY, iZ) {}

    // Throw std::invalid_argument unless `v` is an FDGVector3.
    FDGVector3& Add(const AbstractVector& v) override;
    FDGVector3& Subtract(const AbstractVector& v) override;
    FDGVector3& Multiply(float n) override;
    FDGVector3& Divide(float n) override;
    // The square root, in double precision, of x² + y² + z² (each square in float).
    float Magnitude() const override;
    FDGVector3& SetZero() override;
    FDGVector3& SetIdentity() override;

    std::unique_ptr<AbstractVector> Clone() const override;
    FDGVector3 Normalize() const;
    int GetHashCode() const override;

    static FDGVector3 Zero();
    static FDGVector3 Identity();
    // Each component (r − 0.5) × 10 with r from Util::Random(), in the order x, y, z.
    static FDGVector3 Random();
};

}  // namespace forcegraph
