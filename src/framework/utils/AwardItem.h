#pragma once

#include <cstdint>

#include "home/home_common.pb.h"

// One reward: a currency amount or a catalogue item. All fields are 0 when created.
struct AwardItem {
    RewardType type = CUR;
    int32_t id = 0;
    uint32_t count = 0;

    // A room's entry cost: always a currency.
    static AwardItem ParseRes(const Room::Cost& cost) {
        return {CUR, static_cast<int32_t>(cost.cost_id()), cost.cost_num()};
    }
};
