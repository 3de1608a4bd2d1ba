/*
 * Links scene objects to game ids through a map keyed by instance id, and answers ray picks from
 * it. A pick casts the ray, then climbs from the object hit through its parents until one is
 * registered, so registering a model's root is enough for hits on its child parts. Objects must be
 * unregistered by their owner, as nothing here notices their destruction.
 */
#include "framework/GameplayInfoManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "framework/DebugUtil.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RaycastHit.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

GameplayInfoManager::GameplayInfoManager() {
    _infos.reserve(kInitialCapacity);
}

void GameplayInfoManager::Register(int gameObjectId, GameplayInfo info) {
    // An existing entry is left untouched when the insertion fails, so the throw changes nothing.
    if (!_infos.emplace(gameObjectId, info).second) {
        throw std::invalid_argument("GameplayInfoManager: id " + std::to_string(gameObjectId) +
                                    " is already registered");
    }
}

void GameplayInfoManager::UnRegister(int gameObjectId) {
    // An unknown id is ignored.
    _infos.erase(gameObjectId);
}

std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::QueryByRaycast(const engine::Ray& ray,
                                                                                     int layerMask,
                                                                                     float maxDistance,
                                                                                     int queryDeep) const {
    try {
        return _QueryByRaycast(ray, layerMask, maxDistance, queryDeep);
    } catch (const std::exception& error) {
        // This log discards its input, so to the caller an exception looks the same as a miss.
        MirelSDK::DebugUtil::LogError(error.what());
        return std::nullopt;
    }
}

std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::_QueryByRaycast(const engine::Ray& ray,
                                                                                      int layerMask,
                                                                                      float maxDistance,
                                                                                      int queryDeep) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, maxDistance, layerMask) || !hit.object) return std::nullopt;
    for (engine::Ref<engine::Transform> candidate = hit.object->GetTransform(); candidate;
         candidate = candidate->Parent()) {
        // Counted down before the lookup: with queryDeep 2 the object hit and its parent are
        // examined and the grandparent ends the search, and with 0 nothing is examined.
        if (--queryDeep < 0) return std::nullopt;
        const auto found = _infos.find(candidate->GetSceneObject()->InstanceId());
        if (found != _infos.end()) return found->second;
    }
    return std::nullopt;
}
