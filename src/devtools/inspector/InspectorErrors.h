#pragma once

#include <stdexcept>
#include <string>

namespace DataInspector {

// A required argument was absent; `paramName` names it.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName(paramName) {}
    std::string paramName;
};

class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Something the inspector cannot show; the message names it.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A type without a default instance was asked for one.
class MissingMethodError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace DataInspector
