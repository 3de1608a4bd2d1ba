#pragma once

#include "screens/picker/ItemBase.h"

// A cell of the profile's items tab: owned count always shown, no price; a tap shows the border and
// opens the information box at once.
class ItemPersonalBag : public ItemBase {
public:
    ItemPersonalBag() : ItemBase(GOODSSHOWTYPE::GoodsPersion) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
};
