#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

namespace engine {

// A shape that ray casts can hit while it is active and enabled.
class Collider : public Component {
public:
    // Distance along `ray` (direction of unit length, world space) to where it enters the shape; none
    // when it misses or starts inside.
    virtual std::optional<float> IntersectRay(const Ray& ray) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

}  // namespace engine
