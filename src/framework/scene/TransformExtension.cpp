/*
 * Moves a transform under a new parent and resets its local pose.
 */
#include "framework/scene/TransformExtension.h"

void TransformExtension::ChangeParent(const engine::Ref<engine::Transform>& transform,
                                      const engine::Ref<engine::Transform>& parent, bool resetMat) {
    if (!transform) return;
    transform->SetParent(parent, true);
    // Reset writes local values, so it runs after the new parent is set; done earlier, SetParent
    // would overwrite them to hold the world pose.
    if (resetMat) Reset(transform);
}

void TransformExtension::Reset(const engine::Ref<engine::Transform>& transform) {
    if (!transform) return;
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalRotation({1, 0, 0, 0});
    transform->SetLocalPosition({0, 0, 0});
}
