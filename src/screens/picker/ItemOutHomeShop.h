#pragma once

#include "screens/picker/ItemBase.h"

// A cell of the store's Shop section: owned count while owned, lock mark; a locked item ignores taps.
class ItemOutHomeShop : public ItemBase {
public:
    ItemOutHomeShop() : ItemBase(GOODSSHOWTYPE::GoodsOutsideShop) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
};
