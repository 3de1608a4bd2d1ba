#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "game/player/Goods.h"
#include "game/player/InsertionOrderedIds.h"

// The client's item catalogue, by item id, in the order ids were first added (a replaced entry keeps its
// place; nothing is removed), with the ids the command layer records for the bag and the shop, in the
// order they were added. Lives for the whole run. Main thread only.
class CachedItemData {
public:
    using GoodsMap = OrderedMap<std::shared_ptr<Goods>, int32_t>;
    using GoodsList = std::vector<std::shared_ptr<Goods>>;

    static CachedItemData& Instance();

    InsertionOrderedIds& Bag() { return _bag; }
    InsertionOrderedIds& Shop() { return _shop; }

    // Null when the id was never cached.
    std::shared_ptr<Goods> GetGoodsById(int32_t goodsId) const;
    // Adds or replaces the entry; a null goods changes nothing.
    void CacheGoods(int32_t goodsId, std::shared_ptr<Goods> goods);
    // Entries of the type that the player owns (count above 0).
    GoodsList GetBagGoodsListByTypeId(int32_t typeId) const;
    GoodsList GetGoodsListByTypeId(int32_t typeId) const;
    // The entries of the ids in list order; unknown ids are skipped, repeated ids repeat.
    GoodsList GetGoodsFormIdList(const std::vector<int32_t>& ids) const;
    const GoodsMap& GetAllGoods() const { return _cached; }

private:
    InsertionOrderedIds _bag;
    InsertionOrderedIds _shop;
    GoodsMap _cached;
};
