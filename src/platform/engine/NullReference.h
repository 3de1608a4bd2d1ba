#pragma once

#include <exception>

namespace engine {

// Thrown when a null or destroyed engine object is dereferenced through a Ref.
struct NullReference : std::exception {
    const char* what() const noexcept override {
        return "NullReference: the object is null or has been destroyed";
    }
};

}  // namespace engine
