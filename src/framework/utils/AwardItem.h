#pragma once

#include <cstdint>
#include <vector>

#include "home/home_common.pb.h"

// One reward: a currency amount or a catalogue item. All fields are 0 when created.
struct AwardItem {
    RewardType type = CUR;
    int32_t id = 0;
    uint32_t count = 0;

    static AwardItem Parse(const Reward& reward) {
        return {reward.reward_type(), static_cast<int32_t>(reward.reward_id()), reward.reward_num()};
    }
    // One award per reward of a server list (a repeated field or a vector), in order.
    template <class Rewards>
    static std::vector<AwardItem> Parse(const Rewards& rewards) {
        std::vector<AwardItem> awards;
        for (const Reward& reward : rewards) awards.push_back(Parse(reward));
        return awards;
    }

    // A room's entry cost: always a currency.
    static AwardItem ParseRes(const Room::Cost& cost) {
        return {CUR, static_cast<int32_t>(cost.cost_id()), cost.cost_num()};
    }
};
