#pragma once

#include <string>

class TableAdsConfig;

// The ad placements by which every screen asks the ad policy.
enum class GamePosition {
    OnLoadingEnd = 0,
    BackGroundReturn = 1,
    OnCommitWatchAds = 2,
    OnCommitEnd = 3,
    OnInHomeItemShort = 4,
    InShopWatchAds = 5,
    VotingAds = 6,
    DailyAwardAds = 7,
    AfterPurchaseAds = 8,
    ClickDebugButton = 9,
};

// The member's name ("InShopWatchAds"); the number for a value outside the enumeration.
std::string GamePositionName(GamePosition position);

// The daily cap of rewarded videos at the placement under `config`; 0 for placements without one.
int GamePositionDailyCap(GamePosition position, const TableAdsConfig& config);
