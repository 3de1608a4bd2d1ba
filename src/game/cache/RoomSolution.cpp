/*
 * Turns a design's room items into Goods, filling catalogue gaps on the way; roomDetail must not
 * be null.
 */
#include "game/cache/RoomSolution.h"

#include <utility>

#include "game/player/CachedItemData.h"

RoomSolution::RoomSolution(std::shared_ptr<RoomDetail> roomDetail, int32_t placeId)
    : _roomDetail(std::move(roomDetail)), _recordPlaceId(placeId) {
    CachedItemData& catalogue = CachedItemData::Instance();
    for (const Item& item : _roomDetail->room_items()) {
        // Points at one item but shares ownership of the whole detail, so holding the pointer
        // keeps the detail alive.
        auto goods = std::make_shared<Goods>(std::shared_ptr<const Item>(_roomDetail, &item));
        if (!catalogue.GetGoodsById(goods->itemID())) catalogue.CacheGoods(goods->itemID(), goods);
        _items.push_back(std::move(goods));
    }
}
