/*
 * Records one ray hit through weak Refs, which do not keep the collider or object alive.
 */
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;
    glm::vec3 point{0, 0, 0};
    float distance = 0;
};

}  // namespace engine
