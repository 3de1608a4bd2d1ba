/*
 * Inverts the rectangle test for presses: a point inside the hole's rectangle gives false and one
 * outside gives true.
 */
#include "framework/hole/Hole.h"

#include "platform/ui/RectTransformUtility.h"

bool Hole::IsRaycastLocationValid(const glm::vec2& screenPoint,
                                  const engine::Ref<engine::Camera>& eventCamera) {
    if (!IsActiveAndEnabled()) return true;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint,
                                                                       eventCamera);
}
