#pragma once

#include "platform/engine/Engine.h"

// Reparenting and pose resets on transforms; a missing transform is left alone.
class TransformExtension {
public:
    // Keeps the world pose; with resetMat the transform then sits at the parent's origin with unit scale
    // and no rotation.
    static void ChangeParent(const engine::Ref<engine::Transform>& transform,
                             const engine::Ref<engine::Transform>& parent, bool resetMat);
    static void Reset(const engine::Ref<engine::Transform>& transform);
};
