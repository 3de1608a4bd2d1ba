#pragma once

#include <cstdint>

#include "assets/version/OrderedMap.h"
#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class RoomManager : public GlobalSystem<RoomManager>,
                    public IUpdatable,
                    public IInitable,
                    public IOnGameResReady {
public:
    // One placed item of the room in progress.
    struct ItemData {
        int32_t nodeId = 0;
        int32_t itemTId = 0;
        // Obtained through a rewarded advert, not owned.
        bool isFromAds = false;
    };
    // The placed items by node id, in placing order.
    using ItemDataMap = OrderedMap<ItemData, int32_t>;

    void Update(float deltaTime) override;
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(RoomManager, "RoomManager")
