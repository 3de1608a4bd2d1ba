/*
 * Gives vectors whose kind is known only at run time their arithmetic and equality. The binary
 * operators first compare the kind tags, then clone the left operand and change the clone in place
 * through its virtual methods, so the operands stay untouched. A caller must be ready for a null
 * result.
 */
#include "screens/forcegraph/vector/AbstractVector.h"

#include <climits>
#include <cmath>

#include "screens/forcegraph/vector/FDGVector2.h"
#include "screens/forcegraph/vector/FDGVector3.h"

namespace forcegraph {

namespace {

bool IsKnownKind(const AbstractVector& v) {
    return AsKind<FDGVector2>(v) || AsKind<FDGVector3>(v);
}

bool SameKnownKind(const AbstractVector& a, const AbstractVector& b) {
    return (AsKind<FDGVector2>(a) && AsKind<FDGVector2>(b)) || (AsKind<FDGVector3>(a) && AsKind<FDGVector3>(b));
}

// A copy of `a` changed by `change`, or null unless `a` is of a known kind.
template <class Change>
std::unique_ptr<AbstractVector> Changed(const AbstractVector& a, Change change) {
    if (!IsKnownKind(a)) return nullptr;
    std::unique_ptr<AbstractVector> result = a.Clone();
    change(*result);
    return result;
}

}  // namespace

void ThrowMixedKinds() {
    throw std::invalid_argument("vector arithmetic mixes vector kinds");
}

std::unique_ptr<AbstractVector> AbstractVector::Normalize() const {
    // The operand is an AbstractVector here, so this takes the run-time division below and not the
    // template. (3, 4) has length 5 and gives (0.6, 0.8).
    return *this / Magnitude();
}

int AbstractVector::IntegerPart(float value) {
    // −2³¹ ≤ value < 2³¹; false for NaN too.
    constexpr float kLowest = static_cast<float>(INT_MIN);
    // The upper bound is the negated lower one because 2³¹ is exact in float, while INT_MAX is
    // not. Casting a value outside this range would be undefined behaviour. −2.7 gives −2.
    if (!(value >= kLowest && value < -kLowest)) return INT_MIN;
    return static_cast<int>(value);
}

std::unique_ptr<AbstractVector> operator+(const AbstractVector& a, const AbstractVector& b) {
    // Tested before Add runs, because Add throws on mixed kinds where this operator promises null.
    if (!SameKnownKind(a, b)) return nullptr;
    return Changed(a, [&](AbstractVector& v) { v.Add(b); });
}

std::unique_ptr<AbstractVector> operator-(const AbstractVector& a, const AbstractVector& b) {
    if (!SameKnownKind(a, b)) return nullptr;
    return Changed(a, [&](AbstractVector& v) { v.Subtract(b); });
}

std::unique_ptr<AbstractVector> operator*(const AbstractVector& a, float n) {
    return Changed(a, [&](AbstractVector& v) { v.Multiply(n); });
}

std::unique_ptr<AbstractVector> operator*(float n, const AbstractVector& a) {
    return a * n;
}

std::unique_ptr<AbstractVector> operator/(const AbstractVector& a, float n) {
    return Changed(a, [&](AbstractVector& v) { v.Divide(n); });
}

bool operator==(const AbstractVector& a, const AbstractVector& b) {
    if (&a == &b) return true;
    if (!SameKnownKind(a, b)) return false;
    // The kinds already match, so testing `a` alone decides whether z counts.
    return a.x == b.x && a.y == b.y && (AsKind<FDGVector2>(a) || a.z == b.z);
}

}  // namespace forcegraph
