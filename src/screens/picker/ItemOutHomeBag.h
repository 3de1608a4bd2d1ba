#pragma once

#include "screens/picker/ItemBase.h"

// A cell of the store's Own section: owned count always shown.
class ItemOutHomeBag : public ItemBase {
public:
    ItemOutHomeBag() : ItemBase(GOODSSHOWTYPE::GoodsOutsideBag) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
};
