#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

// Copies of scene objects at the scene root; null for a missing object.
class SceneObjectCloneExtensions {
public:
    static engine::Ref<engine::SceneObject> Instantiate(const engine::Ref<engine::SceneObject>& object);
    // The copy with the given local position and rotation.
    static engine::Ref<engine::SceneObject> Instantiate(const engine::Ref<engine::SceneObject>& object,
                                                        const glm::vec3& position, const glm::quat& rotation);
};
