#pragma once

namespace forcegraph {

class AbstractVector;

// The vector interface: in-place arithmetic between vectors of one kind, and the length. Each in-place
// operation changes the vector itself and returns it.
class IVector {
public:
    virtual ~IVector() = default;

    // Throw std::invalid_argument when `v` is of another kind.
    virtual AbstractVector& Add(const AbstractVector& v) = 0;
    virtual AbstractVector& Subtract(const AbstractVector& v) = 0;
    virtual AbstractVector& Multiply(float n) = 0;
    // Division by 0 gives the zero vector.
    virtual AbstractVector& Divide(float n) = 0;
    virtual float Magnitude() const = 0;
    virtual AbstractVector& SetZero() = 0;
    virtual AbstractVector& SetIdentity() = 0;
};

}  // namespace forcegraph
