#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

// One renderer of a model that uses the model's own lightmaps.
struct RendererInfo {
    engine::Ref<engine::Renderer> renderer;
    int lightmapIndex = 0;                      // into the model's own lightmaps
    glm::vec4 lightmapOffsetScale{1, 1, 0, 0};  // the renderer's lightmap scale and offset
};
