#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"

namespace engine {

// A component that decides whether a pointer hit on a graphic at or below its object counts. Every filter
// on the way from the graphic up to the nearest sort-overriding canvas is asked, whatever its enabled state.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Ref<Camera>& eventCamera) = 0;
};

}  // namespace engine
