/*
 * Computes an axis-aligned world box by transforming the collider's corners and taking the
 * smallest and largest coordinates.
 */
#include "platform/engine/BoxCollider2D.h"

#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/Transform.h"

namespace engine {

BoxCollider2D::Bounds BoxCollider2D::GetBounds() const {
    const Ref<Transform> transform = GetTransform();
    const glm::vec2 half = size_ * 0.5f;
    // Starts inside out, so the first corner sets both ends.
    Bounds bounds{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    // A rotation can make any corner the outermost, so all four are needed.
    for (const glm::vec2 corner : {offset_ - half, offset_ + half, glm::vec2(offset_.x - half.x, offset_.y + half.y),
                                   glm::vec2(offset_.x + half.x, offset_.y - half.y)}) {
        const glm::vec3 world = transform->TransformPoint(glm::vec3(corner, 0));
        bounds.min = glm::min(bounds.min, world);
        bounds.max = glm::max(bounds.max, world);
    }
    return bounds;
}

}  // namespace engine
