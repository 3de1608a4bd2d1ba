#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace engine {

// Draws a mesh (headless: holds its lightmap binding). The scale-offset maps mesh lightmap UVs into
// the lightmap: uv * (x, y) + (z, w).
class Renderer : public Component {
public:
    static constexpr int kNoLightmap = -1;

    Renderer() = default;

    // Index into LightmapSettings::Lightmaps(), or kNoLightmap.
    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    glm::vec4 LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

    std::shared_ptr<Component> Clone() const override;

private:
    int lightmapIndex_ = kNoLightmap;
    glm::vec4 lightmapScaleOffset_{1, 1, 0, 0};
};

ENGINE_REGISTER_COMPONENT(Renderer, "engine.Renderer")

}  // namespace engine
