#pragma once

#include <google/protobuf/repeated_field.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "home/home_common.pb.h"

// The game's command facade, as far as the player state calls it. Until the facade sends them, the
// calls are recorded with their callbacks, which a test may answer.
class ServerCMD {
public:
    // A result callback: the command's server data (a reply, a list, a flag or nothing).
    using Recall = std::function<void(const std::any& serverData)>;
    using Rewards = std::shared_ptr<const google::protobuf::RepeatedPtrField<Reward>>;
    using RewardsCallback = std::function<void(bool success, const Rewards& rewards)>;

    struct LevelUpAwardCall {
        uint32_t level = 0;
        RewardsCallback callback{};
    };

    // Asks for the award of a level reached.
    static void GetLevelUpAward(uint32_t level, RewardsCallback callback);
    // Claims the extra reward of the last whole bag.
    static void GetEatraReward(Recall recall);

    static std::vector<LevelUpAwardCall>& LevelUpAwardCalls() { return s_levelUpAwardCalls; }
    static std::vector<Recall>& EatraRewardCalls() { return s_eatraRewardCalls; }

private:
    static inline std::vector<LevelUpAwardCall> s_levelUpAwardCalls;
    static inline std::vector<Recall> s_eatraRewardCalls;
};
