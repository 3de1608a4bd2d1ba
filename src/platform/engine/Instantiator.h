#pragma once

#include <memory>
#include <vector>

#include "platform/engine/RefRemap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

class World;

// Copies a tree of scene objects for Instantiate. Internal to the engine.
class Instantiator {
public:
    explicit Instantiator(World& world) : world_(world) {}

    SceneObject& Copy(const SceneObject& original, Transform* parent, bool worldPositionStays);

private:
    SceneObject& CopyTree(const SceneObject& original, Transform* parent);
    void RemapCopies();

    World& world_;
    RefRemap remap_;
    std::vector<std::shared_ptr<Component>> copies_;
};

}  // namespace engine
