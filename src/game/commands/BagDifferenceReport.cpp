/*
 * Compares a new bag with the registered player's counts and balances and turns each difference
 * into analytics events. Items come first, then the three currencies, and both groups go out
 * through BIItemChangeReason::SetData. It only reads the player state, so the caller must apply
 * the bag afterwards; once applied, the old values needed for the comparison are gone.
 */
#include "game/commands/BagDifferenceReport.h"

#include <memory>

#include "analytics/BIItemChangeReason.h"
#include "framework/utils/StringUtils.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"
#include "protocol/MapWireOrder.h"

void BagDifferenceReport::Send(const Bag& bag, Reasons decorReasons, Reasons currencyReasons,
                               BiEventHome::GamePosition position, uint32_t roomId, const std::string& data1,
                               const std::string& data2, const std::string& data3) {
    const UserData& user = UserData::Registered();
    // A protobuf map iterates in no fixed order, so the entries are taken in wire order to keep
    // the event order stable.
    for (const auto& [key, count] : MapWireOrder::Entries(bag, Bag::kItemsFieldNumber, bag.items())) {
        const int32_t id = StringUtils::StringToInt(key);
        const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(id);
        // The furniture type comes from the goods, so an id the catalogue lacks cannot be
        // reported.
        if (!goods) continue;
        const int64_t before = user.GetItemOwnedCount(id);
        if (static_cast<int64_t>(count) == before) continue;
        for (const BiEventHome::ItemChangeReason reason : decorReasons) {
            // The change is signed: 5 owned and 3 in the bag sends -2 with 5 as the earlier count,
            // once per reason.
            BIItemChangeReason::SetData(reason, position, BIBase::GetBiItemType(id), count - before,
                                        static_cast<uint64_t>(before), roomId,
                                        BIBase::GetFunitureType(goods->itemType()),
                                        StringUtils::StringToUInt(key), data1, data2, data3);
        }
    }
    // The old balance is 64-bit signed so that a spend stays negative: 100 now against 150 before
    // gives -50, where unsigned 32-bit arithmetic would wrap.
    const struct {
        uint32_t now;
        int64_t before;
        BiEventHome::Item item;
    } currencies[] = {{bag.gem(), user.Gem(), BiEventHome::ITEM_GEM},
                      {bag.cash(), user.Cash(), BiEventHome::ITEM_CASH},
                      {bag.energy(), user.Energy(), BiEventHome::ITEM_ENERGY}};
    for (const auto& currency : currencies) {
        if (static_cast<int64_t>(currency.now) == currency.before) continue;
        for (const BiEventHome::ItemChangeReason reason : currencyReasons) {
            BIItemChangeReason::SetData(reason, position, currency.item, currency.now - currency.before,
                                        static_cast<uint64_t>(currency.before), roomId,
                                        BiEventHome::FURNITURE_TYPE_NONE, 0, data1, data2, data3);
        }
    }
}
