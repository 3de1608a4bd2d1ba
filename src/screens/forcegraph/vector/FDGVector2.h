#pragma once

#include <cmath>
#include <memory>

#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A 2D vector (z stays 0), a value: the operators make new vectors.
class FDGVector2 final : public AbstractVector {
public:
    FDGVector2() : AbstractVector(Kind::Vector2, 0, 0, 0) {}
    FDGVector2(float iX, float iY) : AbstractVector(Kind::Vector2, iX, iY, 0) {}
    FDGVector2(const FDGVector2& v) : AbstractVector(Kind::Vector2, v.x, v.y, 0) {}
    FDGVector2& operator=(const FDGVector2&) = default;

    // Throw std::invalid_argument unless `v` is an FDGVector2.
    FDGVector2& Add(const AbstractVector& v) override { return Add(KindCast<FDGVector2>(v)); }
    FDGVector2& Subtract(const AbstractVector& v) override { return Subtract(KindCast<FDGVector2>(v)); }
    FDGVector2& Add(const FDGVector2& v);
    FDGVector2& Subtract(const FDGVector2& v);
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

// The arithmetic is inline: the layout's inner loop runs on it.

inline FDGVector2& FDGVector2::Add(const FDGVector2& other) {
    x += other.x;
    y += other.y;
    return *this;
}

inline FDGVector2& FDGVector2::Subtract(const FDGVector2& other) {
    x -= other.x;
    y -= other.y;
    return *this;
}

inline FDGVector2& FDGVector2::Multiply(float n) {
    x *= n;
    y *= n;
    return *this;
}

inline FDGVector2& FDGVector2::Divide(float n) {
    if (n == 0) return SetZero();
    x /= n;
    y /= n;
    return *this;
}

inline float FDGVector2::Magnitude() const {
    const float squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

inline FDGVector2& FDGVector2::SetZero() {
    x = 0;
    y = 0;
    return *this;
}

inline FDGVector2& FDGVector2::SetIdentity() {
    x = 1;
    y = 1;
    return *this;
}

inline FDGVector2 FDGVector2::Normalize() const {
    return *this / Magnitude();
}

// Number ÷ vector also divides the vector by the number.
FDGVector2 operator/(float n, const FDGVector2& a);

}  // namespace forcegraph
