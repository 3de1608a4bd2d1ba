/*
 * Keeps scene builders by name and turns load requests into built scenes. A request only joins a
 * queue; a later call drains it in order, clears the old scene for a Single load, runs the builder
 * and raises the loaded event.
 */
#include "platform/engine/SceneRegistry.h"

#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

void SceneRegistry::Register(std::string name, std::function<void()> builder) {
    builders_[std::move(name)] = std::move(builder);
}

void SceneRegistry::RequestLoad(const std::string& name, LoadSceneMode mode) {
    pendingLoads_.emplace_back(name, mode);
}

void SceneRegistry::RunPendingLoads(World& world) {
    // Emptied before any builder runs, so a load requested by a builder waits for the next call.
    const auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (const auto& [name, mode] : loads) Load(world, name, mode);
}

void SceneRegistry::Load(World& world, const std::string& name, LoadSceneMode mode) {
    auto found = builders_.find(name);
    if (found == builders_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // A copy, so a builder that registers its own name again doesn't replace the function being
    // run.
    const auto builder = found->second;
    if (mode == LoadSceneMode::Single) {
        world.DestroySceneObjects();
        lightmaps_.clear();
        activeName_ = name;
    }
    try {
        if (builder) builder();
    } catch (...) {
        Log::Error("Exception while building scene '" + name + "': " + ExceptionText());
    }
    // Raised even when the builder is empty or threw.
    loaded_.Raise(Scene{name}, mode);
}

}  // namespace engine
