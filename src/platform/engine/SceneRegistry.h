#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/LightmapData.h"
#include "platform/engine/Scene.h"

namespace engine {

class World;

// The current engine's scenes, pending loads and lightmap list (behind SceneManager and
// LightmapSettings). Internal to the engine.
class SceneRegistry {
public:
    void Register(std::string name, std::function<void()> builder);
    void RequestLoad(const std::string& name, LoadSceneMode mode);
    // Runs the loads requested so far, in order.
    void RunPendingLoads(World& world);

    const std::string& ActiveName() const { return activeName_; }
    Event<const Scene&, LoadSceneMode>& Loaded() { return loaded_; }
    std::vector<LightmapData>& Lightmaps() { return lightmaps_; }

private:
    void Load(World& world, const std::string& name, LoadSceneMode mode);

    std::map<std::string, std::function<void()>> builders_;
    std::vector<std::pair<std::string, LoadSceneMode>> pendingLoads_;
    std::string activeName_;
    Event<const Scene&, LoadSceneMode> loaded_;
    std::vector<LightmapData> lightmaps_;
};

}  // namespace engine
