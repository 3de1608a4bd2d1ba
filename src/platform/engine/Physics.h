#pragma once

#include <limits>

#include "platform/engine/LayerMask.h"
#include "platform/engine/Ray.h"
#include "platform/engine/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest active, enabled collider on a layer of `layerMask` that `ray` enters within
    // `maxDistance`; fills `hit` and returns true, else returns false and leaves `hit` alone.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
