#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// A box in the object's local space (so it turns and scales with the transform).
class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }

    std::optional<float> IntersectRay(const Ray& ray) const override;
    std::shared_ptr<Component> Clone() const override;

private:
    glm::vec3 center_{0, 0, 0};
    glm::vec3 size_{1, 1, 1};
};

ENGINE_REGISTER_COMPONENT(BoxCollider, "engine.BoxCollider")

}  // namespace engine
