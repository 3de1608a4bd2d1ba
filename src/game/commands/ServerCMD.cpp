#include "game/commands/ServerCMD.h"

#include <utility>

void ServerCMD::GetLevelUpAward(uint32_t level, RewardsCallback callback) {
    s_levelUpAwardCalls.push_back({level, std::move(callback)});
}

void ServerCMD::GetEatraReward(Recall recall) {
    s_eatraRewardCalls.push_back(std::move(recall));
}
