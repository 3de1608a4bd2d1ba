#pragma once

#include <string>
#include <vector>

#include "platform/json/MemberTable.h"

// The catalogue facts of an item reward in a mail's rich info.
struct RewardExt {
    int ItemId = 0;
    std::string ItemName;
    // A currency id as text.
    std::string ItemPriceType;
    int ItemPrice = 0;
    int ItemTimes = 0;
    int ItemLevel = 0;
    std::string ItemSize;
    int ItemType = 0;
    std::string ThumbnailUrl;
    std::string ThumbnailFullUrl;
    std::string ThumbnailLargeUrl;
    std::string ThumbnailLargeFullUrl;
    std::string ResourceUrl;
    std::string ResourceFullUrl;
    std::string ItemLabel;
    std::string ItemMaterial;
    int ItemColor = 0;

    static const engine::json::MemberTable<RewardExt>& Members() {
        static const engine::json::MemberTable<RewardExt> table{
            {"ItemId", &RewardExt::ItemId},
            {"ItemName", &RewardExt::ItemName},
            {"ItemPriceType", &RewardExt::ItemPriceType},
            {"ItemPrice", &RewardExt::ItemPrice},
            {"ItemTimes", &RewardExt::ItemTimes},
            {"ItemLevel", &RewardExt::ItemLevel},
            {"ItemSize", &RewardExt::ItemSize},
            {"ItemType", &RewardExt::ItemType},
            {"ThumbnailUrl", &RewardExt::ThumbnailUrl},
            {"ThumbnailFullUrl", &RewardExt::ThumbnailFullUrl},
            {"ThumbnailLargeUrl", &RewardExt::ThumbnailLargeUrl},
            {"ThumbnailLargeFullUrl", &RewardExt::ThumbnailLargeFullUrl},
            {"ResourceUrl", &RewardExt::ResourceUrl},
            {"ResourceFullUrl", &RewardExt::ResourceFullUrl},
            {"ItemLabel", &RewardExt::ItemLabel},
            {"ItemMaterial", &RewardExt::ItemMaterial},
            {"ItemColor", &RewardExt::ItemColor}};
        return table;
    }
};

// One star reward of a rating-result mail: a currency (rewardType 0) or an item (1).
struct Rewards {
    int rewardType = 0;
    int rewardId = 0;
    int rewardNum = 0;
    RewardExt rewardExt;

    static const engine::json::MemberTable<Rewards>& Members() {
        static const engine::json::MemberTable<Rewards> table{{"rewardType", &Rewards::rewardType},
                                                              {"rewardId", &Rewards::rewardId},
                                                              {"rewardNum", &Rewards::rewardNum},
                                                              {"rewardExt", &Rewards::rewardExt}};
        return table;
    }
};

// The design result a rating-result mail carries as JSON in its rich info: the final score as decimal
// text and the rewards for reaching four and five stars (the first entry of each is shown).
struct RichInfo {
    std::string score;
    std::vector<Rewards> rewards4;
    std::vector<Rewards> rewards5;

    static const engine::json::MemberTable<RichInfo>& Members() {
        static const engine::json::MemberTable<RichInfo> table{
            {"score", &RichInfo::score}, {"rewards4", &RichInfo::rewards4}, {"rewards5", &RichInfo::rewards5}};
        return table;
    }
};
