/*
 * Casts a ray by testing every loaded component that is an active, enabled collider on a chosen
 * layer, keeping the nearest hit. The cost grows with the number of loaded components, and hit is
 * written only on success.
 */
#include "platform/engine/Physics.h"

#include <glm/geometric.hpp>

#include "platform/engine/Collider.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/SceneObject.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // A zero vector has no direction, and normalising it would divide by zero.
    if (glm::length(ray.direction) == 0) return false;
    const Ray unitRay{ray.origin, glm::normalize(ray.direction)};
    // As unsigned, kEverything (-1) becomes all 32 bits set.
    const auto layerBits = static_cast<unsigned>(layerMask);
    Ref<Collider> nearest;
    float nearestDistance = maxDistance;
    for (const auto& component : AllLoadedComponents()) {
        auto collider = component.As<Collider>();
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        const int layer = collider->GetSceneObject()->Layer();
        if (layer < 0 || layer >= LayerMask::kLayerCount || (layerBits & (1u << layer)) == 0) continue;
        const auto distance = collider->IntersectRay(unitRay);
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer, so
        // ties go to the earlier component. With maxDistance 10 and hits at 10, 4 and 4, the first
        // 4 wins.
        if (distance && *distance <= nearestDistance && (!nearest || *distance < nearestDistance)) {
            nearest = collider;
            nearestDistance = *distance;
        }
    }
    if (!nearest) return false;
    hit.collider = nearest;
    hit.object = nearest->GetSceneObject();
    hit.distance = nearestDistance;
    hit.point = unitRay.GetPoint(nearestDistance);
    return true;
}

}  // namespace engine
