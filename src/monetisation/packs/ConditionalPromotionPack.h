#pragma once

#include <cstdint>
#include <string>

#include "assets/tables/rows/TablePromotionPackLevel.h"
#include "ui/common/PromotionPack.h"

// A pack of the level table: triggered at a level-up once the player has its unlock level, then on offer
// for its duration in whole hours, or, without a duration, only once. Its trigger time
// ("promotionPack{id}_TriggerTime", unsigned decimal text, unreadable = 0) and refusal
// ("promotionPack{id}_IsRefused") are device-wide stored settings, saved at every change.
class ConditionalPromotionPack : public PromotionPack {
public:
    static constexpr uint64_t kHourMs = 3'600'000;

    explicit ConditionalPromotionPack(TablePromotionPackLevel row);

    // `Duration` as a decimal integer; 0 when it does not parse.
    int GetDurationHour() const;
    bool IsOnlyOnce() const { return GetDurationHour() < 1; }
    uint64_t GetEndTime() const override;
    int GetShopID() const override { return _conditionalCfg.Shop_id; }
    int GetUnLockLevel() const { return _conditionalCfg.UnlockLv; }
    UserType RequiredUserType() const override { return static_cast<UserType>(_conditionalCfg.User_Type); }
    // Stores the trigger time at once.
    void SetStartTime(uint64_t time);
    // Stores the refusal at once.
    void SetRefused();
    bool IsRefused() const { return _isRefused == 1; }
    bool HasPopup() const { return _startTime != 0; }
    bool IsClose() const override { return _conditionalCfg.Is_visible == 0; }
    const TablePromotionPackLevel& Config() const { return _conditionalCfg; }

private:
    static uint64_t StoredTriggerTime(int id);
    static std::string TriggerTimeKey(int id);
    static std::string RefusedKey(int id);

    int _isRefused = 0;
    TablePromotionPackLevel _conditionalCfg;
};
