#pragma once

#include <cstdint>

class TableMixConfig;

// Level-table look-ups, currency conversions and the paid-player test, over the tables of DataVisiter
// and the save. Main thread only.
class UserUtils {
public:
    // The experience at which the level begins; 0 for a level the table lacks (so always for 0).
    static uint64_t GetExpOfLevel(uint32_t level);
    // The number of rows of the level map.
    static uint32_t GetMaxLevel();

    // cash × CashValue; 0 without the configuration row.
    static int64_t Cash2Gem(int64_t cash);
    // gem ÷ CashValue, truncated; 0 when CashValue < 1; gem unchanged without the configuration row.
    static int64_t Gem2Cash(int64_t gem);
    static int64_t Enegy2Gem(int64_t enegy);
    static int64_t Gem2Enegy(int64_t gem);

    // Whether the save's account record shows a purchase.
    static bool IsUserPayed();

private:
    // amount × rate; 0 without the configuration row.
    static int64_t _ToGem(int64_t amount, int TableMixConfig::*rate);
    // gem ÷ rate, truncated; 0 when the rate is below 1; gem unchanged without the configuration row.
    static int64_t _FromGem(int64_t gem, int TableMixConfig::*rate);
};
