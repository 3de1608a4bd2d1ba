#pragma once

#include <stdexcept>

// An operation that the object's current state does not allow (reading an empty stack or queue).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
