#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "screens/forcegraph/vector/IVector.h"

namespace forcegraph {

class FDGVector2;
class FDGVector3;

// A concrete vector kind.
template <class V>
concept ConcreteVector = std::is_same_v<V, FDGVector2> || std::is_same_v<V, FDGVector3>;

class AbstractVector;
template <ConcreteVector V>
const V* AsKind(const AbstractVector& v);

// A vector of one of the concrete kinds (FDGVector2, FDGVector3), shared by reference where the
// simulation moves a node's own vector. The operators on two AbstractVectors pick the concrete
// operator by the run-time kinds and give null for mixed or unknown kinds.
class AbstractVector : public IVector {
public:
    float x = 0;
    float y = 0;
    float z = 0;

    // A new vector of this kind with these components.
    virtual std::unique_ptr<AbstractVector> Clone() const = 0;
    // A new vector of this kind: this ÷ Magnitude(); the zero vector gives the zero vector.
    std::unique_ptr<AbstractVector> Normalize() const;
    // The integer parts of the components, combined with XOR.
    virtual int GetHashCode() const = 0;

protected:
    AbstractVector() = default;
    AbstractVector(float iX, float iY, float iZ) : x(iX), y(iY), z(iZ) {}
    // Copy the components only: a vector keeps the kind it was made as.
    AbstractVector(const AbstractVector& other) : x(other.x), y(other.y), z(other.z) {}
    AbstractVector& operator=(const AbstractVector& other) {
        x = other.x;
        y = other.y;
        z = other.z;
        return *this;
    }

    // The integer part of `value` (truncated towards zero); INT_MIN when it has none in int range.
    static int IntegerPart(float value);

private:
    friend class FDGVector2;
    friend class FDGVector3;
    template <ConcreteVector V>
    friend const V* AsKind(const AbstractVector& v);

    // The concrete kind a vector was made as, which only those kinds' own constructors set: a test of the
    // run-time type that reads the vector itself.
    enum class Kind : unsigned char { Other, Vector2, Vector3 };
    template <ConcreteVector V>
    static constexpr Kind KindOf = std::is_same_v<V, FDGVector2> ? Kind::Vector2 : Kind::Vector3;

    AbstractVector(Kind kind, float iX, float iY, float iZ) : x(iX), y(iY), z(iZ), m_kind(kind) {}

    Kind m_kind = Kind::Other;
};

// `v` as the vector kind V, or null when it is of another kind.
template <ConcreteVector V>
const V* AsKind(const AbstractVector& v) {
    return v.m_kind == AbstractVector::KindOf<V> ? static_cast<const V*>(&v) : nullptr;
}

[[noreturn]] void ThrowMixedKinds();

// `v` as the vector kind V; std::invalid_argument when it is of another kind.
template <ConcreteVector V>
const V& KindCast(const AbstractVector& v) {
    const V* cast = AsKind<V>(v);
    if (!cast) [[unlikely]]
        ThrowMixedKinds();
    return *cast;
}

// New vectors of the operands' kind: a copy of the left (or only) operand, changed in place.
template <ConcreteVector V>
V operator+(const V& a, const V& b) {
    V result = a;
    result.Add(b);
    return result;
}
template <ConcreteVector V>
V operator-(const V& a, const V& b) {
    V result = a;
    result.Subtract(b);
    return result;
}
template <ConcreteVector V>
V operator*(const V& a, float n) {
    V result = a;
    result.Multiply(n);
    return result;
}
template <ConcreteVector V>
V operator*(float n, const V& a) {
    return a * n;
}
template <ConcreteVector V>
V operator/(const V& a, float n) {
    V result = a;
    result.Divide(n);
    return result;
}

// New vectors of the left (or only) operand's kind; null unless both are FDGVector2 or both
// FDGVector3.
std::unique_ptr<AbstractVector> operator+(const AbstractVector& a, const AbstractVector& b);
std::unique_ptr<AbstractVector> operator-(const AbstractVector& a, const AbstractVector& b);
std::unique_ptr<AbstractVector> operator*(const AbstractVector& a, float n);
std::unique_ptr<AbstractVector> operator*(float n, const AbstractVector& a);
std::unique_ptr<AbstractVector> operator/(const AbstractVector& a, float n);

// The same object, or of one kind with equal components (x and y for 2D; x, y and z for 3D).
bool operator==(const AbstractVector& a, const AbstractVector& b);

}  // namespace forcegraph
