#pragma once

#include <exception>
#include <string>

namespace MirelSDK {

// What an error report says of one exception: the full name of its type ("std::runtime_error",
// "engine::NullReference"), its message, and the exception it wraps through std::nested_exception.
// C++ exceptions carry no stack trace.
struct ExceptionDescription {
    std::string typeName;
    std::string message;
    std::exception_ptr inner;

    // A null `error` gives an empty description.
    static ExceptionDescription Of(const std::exception_ptr& error);
};

}  // namespace MirelSDK
