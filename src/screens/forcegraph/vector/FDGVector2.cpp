#include "screens/forcegraph/vector/FDGVector2.h"

#include <cmath>

#include "screens/forcegraph/Util.h"

namespace forcegraph {

FDGVector2& FDGVector2::Add(const AbstractVector& v) {
    const FDGVector2& other = KindCast<FDGVector2>(v);
    x += other.x;
    y += other.y;
    return *this;
}

FDGVector2& FDGVector2::Subtract(const AbstractVector& v) {
    const FDGVector2& other = KindCast<FDGVector2>(v);
    x -= other.x;
    y -= other.y;
    return *this;
}

FDGVector2& FDGVector2::Multiply(float n) {
    x *= n;
    y *= n;
    return *this;
}

FDGVector2& FDGVector2::Divide(float n) {
    if (n == 0) return SetZero();
    x /= n;
    y /= n;
    return *this;
}

float FDGVector2::Magnitude() const {
    const float squares = x * x + y * y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

FDGVector2& FDGVector2::SetZero() {
    x = 0;
    y = 0;
    return *this;
}

FDGVector2& FDGVector2::SetIdentity() {
    x = 1;
    y = 1;
    return *this;
}

std::unique_ptr<AbstractVector> FDGVector2::Clone() const {
    return std::make_unique<FDGVector2>(*this);
}

FDGVector2 FDGVector2::Normalize() const {
    return *this / Magnitude();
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
    const float randomX = (Util::Random() - 0.5f) * 10.0f;
    const float randomY = (Util::Random() - 0.5f) * 10.0f;
    return FDGVector2(randomX, randomY);
}

FDGVector2 operator/(float n, const FDGVector2& a) {
    return a / n;
}

}  // namespace forcegraph
