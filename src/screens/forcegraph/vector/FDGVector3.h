#pragma once

#include <cmath>
#include <memory>

#include "screens/forcegraph/vector/AbstractVector.h"

namespace forcegraph {

// A 3D vector, a value: the operators make new vectors.
class FDGVector3 final : public AbstractVector {
public:
    FDGVector3() : AbstractVector(Kind::Vector3, 0, 0, 0) {}
    FDGVector3(float iX, float iY, float iZ) : AbstractVector(Kind::Vector3, iX, iY, iZ) {}
    FDGVector3(const FDGVector3& v) : AbstractVector(Kind::Vector3, v.x, v.y, v.z) {}
    FDGVector3& operator=(const FDGVector3&) = default;

    // Throw std::invalid_argument unless `v` is an FDGVector3.
    FDGVector3& Add(const AbstractVector& v) override { return Add(KindCast<FDGVector3>(v)); }
    FDGVector3& Subtract(const AbstractVector& v) override { return Subtract(KindCast<FDGVector3>(v)); }
    FDGVector3& Add(const FDGVector3& v);
    FDGVector3& Subtract(const FDGVector3& v);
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

// The arithmetic is inline: the layout's inner loop runs on it.

inline FDGVector3& FDGVector3::Add(const FDGVector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

inline FDGVector3& FDGVector3::Subtract(const FDGVector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

inline FDGVector3& FDGVector3::Multiply(float n) {
    x *= n;
    y *= n;
    z *= n;
    return *this;
}

inline FDGVector3& FDGVector3::Divide(float n) {
    if (n == 0) return SetZero();
    x /= n;
    y /= n;
    z /= n;
    return *this;
}

inline float FDGVector3::Magnitude() const {
    const float squares = x * x + y * y + z * z;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

inline FDGVector3& FDGVector3::SetZero() {
    x = 0;
    y = 0;
    z = 0;
    return *this;
}

inline FDGVector3& FDGVector3::SetIdentity() {
    x = 1;
    y = 1;
    z = 1;
    return *this;
}

inline FDGVector3 FDGVector3::Normalize() const {
    return *this / Magnitude();
}

}  // namespace forcegraph
