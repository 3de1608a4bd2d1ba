#include "platform/engine/BoxCollider.h"

#include <algorithm>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <utility>

#include "platform/engine/Transform.h"

namespace engine {

std::optional<float> BoxCollider::IntersectRay(const Ray& ray) const {
    // The ray is taken into the box's local space; the linear map keeps the ray parameter, which is the
    // world distance because the world direction has unit length.
    const glm::mat4 toLocal = GetTransform()->WorldToLocalMatrix();
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1));
    const glm::vec3 direction(toLocal * glm::vec4(ray.direction, 0));
    const glm::vec3 low = center_ - size_ * 0.5f;
    const glm::vec3 high = center_ + size_ * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float near = (low[axis] - origin[axis]) / direction[axis];
        float far = (high[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
    }
    if (enter > exit || enter < 0) return std::nullopt;
    return enter;
}

std::shared_ptr<Component> BoxCollider::Clone() const {
    return std::make_shared<BoxCollider>(*this);
}

}  // namespace engine
