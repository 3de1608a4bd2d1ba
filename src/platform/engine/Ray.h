/*
 * Holds a ray, by default from the origin along +z.
 */
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};

    // Distance counts in lengths of `direction`: 3 along (0, 0, 2) moves 6.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
