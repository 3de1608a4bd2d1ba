/*
 * Holds a float rectangle whose equality compares the four fields without tolerance.
 */
#pragma once

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
