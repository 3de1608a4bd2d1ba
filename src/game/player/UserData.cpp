/*
 * Takes each server bag into the player's state and notifies the listeners. OnBagReceived copies
 * the plain values first, then updates the level, raises the resource event, rebuilds the package
 * and finally checks for an extra reward. Level and resource listeners therefore see new balances
 * but still the previous package. The ownership queries read that package, and HasTheGoodsType
 * takes item types from the catalogue.
 */
#include "game/player/UserData.h"

#include <string>
#include <utility>

#include "framework/DebugUtil.h"
#include "framework/GlobalData.h"
#include "framework/utils/StringUtils.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserUtils.h"
#include "net/ui/UISeam.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "protocol/MapWireOrder.h"

using MirelSDK::DebugUtil;

int64_t UserData::getRes(int32_t resourceType) const {
    switch (static_cast<ResourceType>(resourceType)) {
        case ResourceType::Energy:
            return _energy;
        case ResourceType::Cash:
            return _cash;
        case ResourceType::Gem:
            return _gem;
        default:
            return 0;
    }
}

void UserData::OnBagReceived(const std::shared_ptr<Bag>& bag) {
    if (!bag) return;
    _exp = bag->exp();
    _cash = bag->cash();
    _gem = bag->gem();
    _energy = bag->energy();
    _playerName = bag->player_name();
    _maxScore = bag->max_score();
    _averageRating = bag->average_score();
    // Points at the map inside the bag while sharing ownership of the whole bag, which therefore
    // stays in memory until this pointer is replaced.
    _dicDicPigBankValue = std::shared_ptr<PigBankMap>(bag, bag->mutable_piggy_collect());
    // An exception from one step skips the steps after it, but the values copied above stay. A
    // throwing level-up listener, for instance, leaves the old package in place.
    try {
        _UpdateLevel();
        _onResourceUpdate.Raise();
        _RebuildPackage(*bag);
        _CheckExtraReward(*bag);
    } catch (...) {
        engine::Log::Error("UserData.OnBagReceived: " + engine::ExceptionText());
    }
}

void UserData::_UpdateLevel() {
    const uint32_t maxLevel = UserUtils::GetMaxLevel();
    const uint32_t oldLevel = _level;
    // Climbs from 0 until the experience falls short. If levels 2, 3 and 4 begin at 100, 250 and
    // 500 in a longer table, going from level 1 to 260 experience raises events for 2 and 3 and
    // stops at 4.
    for (uint32_t level = 0; level < maxLevel; ++level) {
        if (_exp < UserUtils::GetExpOfLevel(level)) break;
        // Stored before the event, so a listener reading Level() gets the level it is being told
        // about.
        _level = level;
        // An old level of 0 means no bag has set a level yet, so a player's first bag brings
        // neither events nor award requests.
        if (oldLevel == 0 || level <= oldLevel) continue;
        _onLevelUp.Raise(level);
        ServerCMD::GetLevelUpAward(level, [](bool, const ServerCMD::Rewards&) {});
    }
}

void UserData::_RebuildPackage(const Bag& bag) {
    _package.Clear();
    // An empty bag leaves the package empty and raises no package event.
    if (bag.items().empty()) return;
    std::vector<int32_t> itemTids;
    // A protobuf map has no defined iteration order; going through the wire order gives the
    // package, and the choice among repeated ids, a fixed one.
    for (const auto& [key, count] : MapWireOrder::Entries(bag, Bag::kItemsFieldNumber, bag.items())) {
        const int32_t id = StringUtils::StringToInt(key);
        if (id < 1) continue;
        // Different key texts can parse to the same number, so distinct map keys may still collide
        // here.
        if (!_package.TryAdd(id, static_cast<int32_t>(count))) {
            engine::Log::Warning("UserData.OnBagReceived: item key \"" + key + "\" repeats item " +
                                 std::to_string(id) + "; the first entry is kept");
            continue;
        }
        itemTids.push_back(id);
    }
    _onPackageUpdate.Raise(itemTids);
}

void UserData::_CheckExtraReward(const Bag& bag) {
    DebugUtil::Log("额外补偿状态为：  " + std::to_string(bag.extra_status()));
    // Only status 1 opens the panel, and the claim is sent when the player confirms, not on
    // receipt of the bag.
    if (bag.extra_status() != 1) return;
    DebugUtil::Log("向服务器发送补偿金请求");
    UISeam::Get().PopupRewardPanel({
        .items = {GlobalData::g_extraReward},
        .onClickSure =
            [] {
                ServerCMD::GetEatraReward([](const std::any&) { DebugUtil::Log("领取补偿服务器返回数据 "); });
            },
        .title = "&key.UI_ExtraRewards_POPUP_Title",
        .msg = "&key.UI_ExtraRewards_POPUP_Content",
        .btnText = "",
        .showBtnClose = false,
    });
}

int32_t UserData::GetItemOwnedCount(int32_t itemId) const {
    const int32_t* count = _package.Find(itemId);
    return count ? *count : 0;
}

bool UserData::HasTheGoodsType(int32_t typeId) const {
    for (const auto& [itemId, count] : _package) {
        if (count <= 0) continue;
        const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(itemId);
        if (goods && goods->itemType() == typeId) return true;
    }
    return false;
}

engine::EventToken UserData::RegisterOnPackageUpdate(OnPackageUpdateDelegate::Listener listener) {
    return _onPackageUpdate.Add(std::move(listener));
}

engine::EventToken UserData::RegisterOnUserResourceUpdate(OnResourceChangedDelegate::Listener listener) {
    return _onResourceUpdate.Add(std::move(listener));
}

engine::EventToken UserData::RegisterLevelUp(OnLevelUpDelegate::Listener listener) {
    return _onLevelUp.Add(std::move(listener));
}

void UserData::OnLogin() {}

void UserData::OnLogout() {
    _exp = 0;
    _level = 0;
}
