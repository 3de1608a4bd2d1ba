#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/MeshMaterial.h"

namespace engine {

// Draws a mesh (headless: holds its lightmap binding and its material). The scale-offset maps mesh
// lightmap UVs into the lightmap: uv * (x, y) + (z, w). Copies share the material with the original.
class Renderer : public Component {
public:
    static constexpr int kNoLightmap = -1;

    Renderer() = default;

    // Index into LightmapSettings::Lightmaps(), or kNoLightmap.
    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    glm::vec4 LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

    // Null while none is set.
    const std::shared_ptr<MeshMaterial>& SharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<MeshMaterial> material) { sharedMaterial_ = std::move(material); }

    std::shared_ptr<Component> Clone() const override;

private:
    std::shared_ptr<MeshMaterial> sharedMaterial_;
    int lightmapIndex_ = kNoLightmap;
    glm::vec4 lightmapScaleOffset_{1, 1, 0, 0};
};

ENGINE_REGISTER_COMPONENT(Renderer, "engine.Renderer")

}  // namespace engine
