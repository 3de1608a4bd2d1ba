#pragma once

#include <vector>

#include "platform/engine/LightmapData.h"

namespace engine {

// The lightmaps of the loaded scene, indexed by Renderer::LightmapIndex. Cleared by a single scene
// load and by a new Engine.
class LightmapSettings {
public:
    static const std::vector<LightmapData>& Lightmaps();
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
};

}  // namespace engine
