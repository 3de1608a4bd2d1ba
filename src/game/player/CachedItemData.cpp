/*
 * Looks up and filters the item catalogue, one map that CacheGoods fills. The bag filter combines
 * it with the owned counts in UserData, so its result can change while the catalogue stays the
 * same. Both type filters keep the order of the map.
 */
#include "game/player/CachedItemData.h"

#include <utility>

#include "game/player/UserData.h"

CachedItemData& CachedItemData::Instance() {
    static CachedItemData s_instance;
    return s_instance;
}

std::shared_ptr<Goods> CachedItemData::GetGoodsById(int32_t goodsId) const {
    const std::shared_ptr<Goods>* goods = _cached.Find(goodsId);
    return goods ? *goods : nullptr;
}

void CachedItemData::CacheGoods(int32_t goodsId, std::shared_ptr<Goods> goods) {
    // Keeps null out of the map; the type filters dereference each entry without a check.
    if (goods) _cached.Set(goodsId, std::move(goods));
}

CachedItemData::GoodsList CachedItemData::GetBagGoodsListByTypeId(int32_t typeId) const {
    GoodsList list;
    const UserData& user = UserData::Registered();
    for (const auto& [id, goods] : _cached) {
        if (goods->itemType() == typeId && user.GetItemOwnedCount(id) > 0) list.push_back(goods);
    }
    return list;
}

CachedItemData::GoodsList CachedItemData::GetGoodsListByTypeId(int32_t typeId) const {
    GoodsList list;
    for (const auto& [id, goods] : _cached) {
        if (goods->itemType() == typeId) list.push_back(goods);
    }
    return list;
}

CachedItemData::GoodsList CachedItemData::GetGoodsFormIdList(const std::vector<int32_t>& ids) const {
    GoodsList list;
    for (const int32_t id : ids) {
        // The copied pointer is moved into the list, which saves a second reference count change.
        if (std::shared_ptr<Goods> goods = GetGoodsById(id)) list.push_back(std::move(goods));
    }
    return list;
}
