/*
 * Hides its object by a per-frame distance test.
 */
#include "framework/scene/DistanceWatcher.h"

#include <glm/geometric.hpp>

void DistanceWatcher::OnFrame(float) {
    if (reference) {
        const glm::vec3 offset = reference->Position() - GetTransform()->Position();
        // An offset of (1, 1, 0) gives exactly 2 and stays shown.
        if (glm::dot(offset, offset) >= kHideSquaredDistance) return;
    }
    GetSceneObject()->SetActive(false);
}
