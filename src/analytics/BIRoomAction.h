#pragma once

#include <cstdint>
#include <string>

#include "analytics/BIBase.h"

// Reports what the player did with a room; the room's activity type comes from the room cache. Main
// thread only.
class BIRoomAction : public BIBase {
public:
    static void SetData(BiEventHome::RoomAction roomAction, int32_t roomId, int32_t enterTimes,
                        int32_t decorId, const std::string& selectGoodsStatus, int32_t price, int32_t amount,
                        uint64_t roomValue, int32_t mandatoryComplete, int32_t optionalComplete, bool inRoom);
};
