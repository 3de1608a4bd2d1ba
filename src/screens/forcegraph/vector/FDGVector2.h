#pragma once

#include <memory>

#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A 2D vector (z stays 0), a value: the operators make new vectors.
class FDGVector2 final : public AbstractVector {
public:
    FDGVector2() = default;
    FDGVector2(float iX, float iY) : AbstractVector(iX, iY, 0) {}

    // Throw std::invalid_argument unless `v` is an FDGVector2.
    FDGVector2& Add(const AbstractVector& v) override;
    FDGVector2& Subtract(const AbstractVector& v) override;
    FDGVector2& Multiply(float n) override;
    FDGVector2& Divide(float n) override;
    // The square root, in double precision, of x² + y² (each square in float).
    float Magnitude() const override;
    FDGVector2& SetZero() override;
    FDGVector2& SetIdentity() override;

    std::unique_ptr<AbstractVector> Clone() const override;
    FDGVector2 Normalize() const;
    // (−y, x).
    FDGVector2 Normal() const;
    int GetHashCode() const override;

    static FDGVector2 Zero();
    static FDGVector2 Identity();
    // Each component (r − 0.5) × 10 with r from Util::Random(), x first.
    static FDGVector2 Random();
};

// Number ÷ vector also divides the vector by the number.
FDGVector2 operator/(float n, const FDGVector2& a);

}  // namespace forcegraph
