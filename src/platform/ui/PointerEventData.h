#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// One pointer event: where it is, where it went down and how far it moved since the last event.
struct PointerEventData {
    glm::vec2 position{0, 0};
    glm::vec2 pressPosition{0, 0};
    glm::vec2 delta{0, 0};
    // The object hit first under the pointer (null for Click on an object).
    Ref<SceneObject> pointerCurrentRaycast;
};

}  // namespace engine
