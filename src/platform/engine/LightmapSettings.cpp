/*
 * Reads and replaces the list held by the current engine's SceneRegistry, so both calls need a
 * live Engine. The reader returns a reference, so a later SetLightmaps changes what its holder
 * sees.
 */
#include "platform/engine/LightmapSettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneRegistry.h"

namespace engine {

const std::vector<LightmapData>& LightmapSettings::Lightmaps() {
    return Engine::Current().Scenes().Lightmaps();
}

void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
    Engine::Current().Scenes().Lightmaps() = std::move(lightmaps);
}

}  // namespace engine
