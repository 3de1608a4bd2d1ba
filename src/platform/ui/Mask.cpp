/*
 * Limits pointer hits on masked graphics to the mask's rectangle.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransformUtility.h"

namespace engine {

bool Mask::IsRaycastLocationValid(const glm::vec2& screenPoint, const Ref<Camera>& eventCamera) {
    // Filters are asked even when disabled, so a switched-off mask must let hits through itself.
    if (!IsActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint, eventCamera);
}

}  // namespace engine
