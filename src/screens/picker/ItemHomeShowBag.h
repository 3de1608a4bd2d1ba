#pragma once

#include "screens/picker/ItemBase.h"

// A cell of a design's items on the design show page: owned count, lock mark; a locked item ignores taps.
class ItemHomeShowBag : public ItemBase {
public:
    ItemHomeShowBag() : ItemBase(GOODSSHOWTYPE::GoodsRoomVoting) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
};
