/*
 * Maps an ad placement to its name and to its daily cap of rewarded videos through one constant
 * table, indexed by the value of the enumeration. Both public functions find their row through the
 * same bounds check, so a value outside the table gets a fallback instead of a read past its end.
 */
#include "monetisation/ads/GamePosition.h"

#include <array>

#include "assets/tables/rows/TableAdsConfig.h"

namespace {

constexpr int ADS_INFINITE_LIMIT = 999;

struct Placement {
    const char* name;
    // The row's cap, or none with `fixedCap`.
    int TableAdsConfig::*cap;
    // Read only while `cap` is null, so the 0 beside a set `cap` has no effect.
    int fixedCap;
};

// One row per placement, in value order.
constexpr std::array<Placement, 10> kPlacements{{
    {.name = "OnLoadingEnd", .cap = nullptr, .fixedCap = 0},
    {.name = "BackGroundReturn", .cap = nullptr, .fixedCap = 0},
    {.name = "OnCommitWatchAds", .cap = &TableAdsConfig::VAdsRoomMax, .fixedCap = 0},
    {.name = "OnCommitEnd", .cap = nullptr, .fixedCap = 0},
    {.name = "OnInHomeItemShort", .cap = &TableAdsConfig::VAdsNodeMax, .fixedCap = 0},
    {.name = "InShopWatchAds", .cap = &TableAdsConfig::VAdsShopMax, .fixedCap = 0},
    {.name = "VotingAds", .cap = &TableAdsConfig::VAdsRatingMax, .fixedCap = 0},
    {.name = "DailyAwardAds", .cap = nullptr, .fixedCap = ADS_INFINITE_LIMIT},
    {.name = "AfterPurchaseAds", .cap = &TableAdsConfig::VAdsPurchaseMax, .fixedCap = 0},
    {.name = "ClickDebugButton", .cap = nullptr, .fixedCap = ADS_INFINITE_LIMIT},
}};

const Placement* Find(GamePosition position) {
    // A negative value becomes a huge index here, so one upper check turns away both -1 and 10.
    const auto index = static_cast<std::size_t>(position);
    return index < kPlacements.size() ? &kPlacements[index] : nullptr;
}

}  // namespace

std::string GamePositionName(GamePosition position) {
    const Placement* placement = Find(position);
    return placement ? placement->name : std::to_string(static_cast<int>(position));
}

int GamePositionDailyCap(GamePosition position, const TableAdsConfig& config) {
    const Placement* placement = Find(position);
    if (!placement) return 0;
    // InShopWatchAds reads VAdsShopMax from `config` at each call; DailyAwardAds names no column
    // and gives 999.
    return placement->cap ? config.*placement->cap : placement->fixedCap;
}
