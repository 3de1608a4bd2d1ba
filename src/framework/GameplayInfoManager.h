#pragma once

#include <optional>
#include <unordered_map>

#include "framework/GlobalSystem.h"
#include "platform/engine/Ray.h"
#include "platform/engine/TypeName.h"

// Maps loaded 3D models (by their scene object's instance id) back to game ids, for picking with a ray.
// Main thread only.
class GameplayInfoManager : public GlobalSystem<GameplayInfoManager> {
public:
    struct GameplayInfo {
        int id = 0;    // the game id; for a model unit its unit id
        int type = 0;  // 0 for model units

        bool operator==(const GameplayInfo&) const = default;
    };

    GameplayInfoManager();

    // Throws std::invalid_argument when the id is already registered.
    void Register(int gameObjectId, GameplayInfo info);
    void UnRegister(int gameObjectId);

    // The info of the first registered object among the object hit and its ancestors, examining at most
    // queryDeep objects (the one hit counts as the first); none when nothing qualifies.
    std::optional<GameplayInfo> QueryByRaycast(const engine::Ray& ray, int layerMask, float maxDistance,
                                               int queryDeep) const;

private:
    static constexpr std::size_t kInitialCapacity = 32;

    std::optional<GameplayInfo> _QueryByRaycast(const engine::Ray& ray, int layerMask, float maxDistance,
                                                int queryDeep) const;

    std::unordered_map<int, GameplayInfo> _infos;
};

ENGINE_TYPE_NAME(GameplayInfoManager, "GameplayInfoManager")
