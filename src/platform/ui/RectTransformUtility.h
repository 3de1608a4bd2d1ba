#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Screen points (pixels from the bottom-left corner) and UI rectangles. Canvases cover the screen, so the
// event camera is accepted for the game's signatures and not used.
class RectTransformUtility {
public:
    // The world point under `screenPoint` in the plane of `rect`'s root canvas (the screen point itself
    // when it lies under no canvas).
    static glm::vec3 ScreenPointToWorld(const RectTransform& rect, const glm::vec2& screenPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint,
                                                   const Ref<Camera>& camera, glm::vec2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                             const Ref<Camera>& camera = {});
};

}  // namespace engine
