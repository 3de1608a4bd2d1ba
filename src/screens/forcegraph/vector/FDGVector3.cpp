#include "screens/forcegraph/vector/FDGVector3.h"

#include <cmath>

#include "screens/forcegraph/Util.h"

namespace forcegraph {

FDGVector3& FDGVector3::Add(const AbstractVector& v) {
    const FDGVector3& other = KindCast<FDGVector3>(v);
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

FDGVector3& FDGVector3::Subtract(const AbstractVector& v) {
    const FDGVector3& other = KindCast<FDGVector3>(v);
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

FDGVector3& FDGVector3::Multiply(float n) {
    x *= n;
    y *= n;
    z *= n;
    return *this;
}

FDGVector3& FDGVector3::Divide(float n) {
    if (n == 0) return SetZero();
    x /= n;
    y /= n;
    z /= n;
    return *this;
}

float FDGVector3::Magnitude() const {
    const float squares = x * x + y * y + z * z;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

FDGVector3& FDGVector3::SetZero() {
    x = 0;
    y = 0;
    z = 0;
    return *this;
}

FDGVector3& FDGVector3::SetIdentity() {
    x = 1;
    y = 1;
    z = 1;
    return *this;
}

std::unique_ptr<AbstractVector> FDGVector3::Clone() const {
    return std::make_unique<FDGVector3>(*this);
}

FDGVector3 FDGVector3::Normalize() const {
    return *this / Magnitude();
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
    const float randomX = (Util::Random() - 0.5f) * 10.0f;
    const float randomY = (Util::Random() - 0.5f) * 10.0f;
    const float randomZ = (Util::Random() - 0.5f) * 10.0f;
    return FDGVector3(randomX, randomY, randomZ);
}

}  // namespace forcegraph
