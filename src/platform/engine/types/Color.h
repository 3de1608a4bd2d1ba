#pragma once

namespace engine {

// An RGBA colour with float channels, 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }

    bool operator==(const Color&) const = default;
};

}  // namespace engine
