#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

// Reparenting of scene objects; both objects must be present (engine::NullReference otherwise).
class SceneObjectHierarchyExtensions {
public:
    static void ChangeParent(const engine::Ref<engine::SceneObject>& object,
                             const engine::Ref<engine::SceneObject>& parent, bool resetMat);
    // Keeps the world pose, then sets the local position.
    static void ChangeParent(const engine::Ref<engine::SceneObject>& object,
                             const engine::Ref<engine::SceneObject>& parent, const glm::vec3& localPosition);
};
