/*
 * Answers level, currency and payment questions from configuration tables and the save, holding no
 * state of its own. The four public conversions differ only in direction and in the rate column
 * they pass to _ToGem or _FromGem.
 */
#include "game/player/UserUtils.h"

#include <memory>

#include "game/DataVisiter.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"

uint64_t UserUtils::GetExpOfLevel(uint32_t level) {
    const DataVisiter::UserLevelMap& levels = DataVisiter::Registered().GetUserLevelCfg();
    const auto found = levels.find(level);
    return found == levels.end() ? 0 : static_cast<uint64_t>(static_cast<int64_t>(found->second.SumExp));
}

uint32_t UserUtils::GetMaxLevel() {
    return static_cast<uint32_t>(DataVisiter::Registered().GetUserLevelCfg().size());
}

int64_t UserUtils::Cash2Gem(int64_t cash) {
    return _ToGem(cash, &TableMixConfig::CashValue);
}

int64_t UserUtils::Gem2Cash(int64_t gem) {
    return _FromGem(gem, &TableMixConfig::CashValue);
}

int64_t UserUtils::Enegy2Gem(int64_t enegy) {
    return _ToGem(enegy, &TableMixConfig::EnergyValue);
}

int64_t UserUtils::Gem2Enegy(int64_t gem) {
    return _FromGem(gem, &TableMixConfig::EnergyValue);
}

bool UserUtils::IsUserPayed() {
    const engine::Ref<MirelSDK::StorageManager> storage = MirelSDK::StorageManager::Instance();
    const std::shared_ptr<MirelSDK::StorageCommon> account = storage->GetStorage<MirelSDK::StorageCommon>();
    // A missing account record counts as not having paid.
    return account && account->RevenueCount() != 0;
}

// The member pointer names the column to read, so cash and energy share one formula. The int64_t
// amount makes the multiplication 64-bit.
int64_t UserUtils::_ToGem(int64_t amount, int TableMixConfig::*rate) {
    const TableMixConfig* config = DataVisiter::Registered().GetTableMixConfig();
    return config ? amount * (config->*rate) : 0;
}

int64_t UserUtils::_FromGem(int64_t gem, int TableMixConfig::*rate) {
    const TableMixConfig* config = DataVisiter::Registered().GetTableMixConfig();
    if (!config) return gem;
    // The test also prevents division by zero. With a rate of 3, 10 gems give 3 and the remainder
    // is dropped.
    return config->*rate < 1 ? 0 : gem / (config->*rate);
}
