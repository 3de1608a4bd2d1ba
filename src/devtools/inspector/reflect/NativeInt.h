#pragma once

#include <compare>
#include <cstdint>

namespace reflect {

// Integers of the platform's native width, as their own types (std::intptr_t is std::int64_t here).
struct NativeInt {
    std::intptr_t value = 0;
    auto operator<=>(const NativeInt&) const = default;
};

struct NativeUInt {
    std::uintptr_t value = 0;
    auto operator<=>(const NativeUInt&) const = default;
};

}  // namespace reflect
