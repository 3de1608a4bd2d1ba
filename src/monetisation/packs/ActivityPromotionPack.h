#pragma once

#include <cstdint>

#include "assets/tables/rows/TablePromotionPackTime.h"
#include "ui/common/PromotionPack.h"

// A time-limited bundle the game server lists after login, from its start to its end time, described by a
// row of the time table carried in the bundle.
class ActivityPromotionPack : public PromotionPack {
public:
    ActivityPromotionPack(TablePromotionPackTime row, uint64_t startTime, uint64_t endTime, bool manualEnd);

    uint64_t GetEndTime() const override { return _endTime; }
    int GetShopID() const override { return _activityCfg.Shop_id; }
    UserType RequiredUserType() const override { return static_cast<UserType>(_activityCfg.User_Type); }
    bool IsClose() const override { return _activityCfg.Is_visible == 0 || _close; }
    const TablePromotionPackTime& Config() const { return _activityCfg; }

private:
    TablePromotionPackTime _activityCfg;
    uint64_t _endTime = 0;
    bool _close = false;
};
