#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failure on the platform side of a native bridge call.
class NativeBridgeError : public std::runtime_error {
public:
    explicit NativeBridgeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
