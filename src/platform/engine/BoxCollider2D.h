#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// A 2D box in the object's local x-y plane, for user-interface checks; ray casts do not hit it.
class BoxCollider2D : public Component {
public:
    struct Bounds {
        glm::vec3 min;
        glm::vec3 max;

        bool Overlaps2D(const glm::vec2& min2, const glm::vec2& max2) const {
            return min.x <= max2.x && max.x >= min2.x && min.y <= max2.y && max.y >= min2.y;
        }
    };

    BoxCollider2D() = default;

    glm::vec2 Offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset) { offset_ = offset; }
    glm::vec2 Size() const { return size_; }
    void SetSize(const glm::vec2& size) { size_ = size; }

    // The world-space box around the collider.
    Bounds GetBounds() const;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<BoxCollider2D>(*this); }

private:
    glm::vec2 offset_{0, 0};
    glm::vec2 size_{1, 1};
};

ENGINE_REGISTER_COMPONENT(BoxCollider2D, "engine.BoxCollider2D")

}  // namespace engine
