#pragma once

#include <string>

namespace engine {

// A handle of a platform-side object (an activity, a context). Id 0 is the null object.
struct NativeObject {
    int id = 0;
    std::string className;

    explicit operator bool() const { return id != 0; }
    bool operator==(const NativeObject&) const = default;
};

}  // namespace engine
