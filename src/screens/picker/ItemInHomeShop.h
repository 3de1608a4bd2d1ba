#pragma once

#include "screens/picker/ItemBase.h"

// A cell of the decorating screen's Shop section: free count, lock or too-big mark; a locked item ignores
// taps, a too-big one only shows a hint, another is placed on the node.
class ItemInHomeShop : public ItemBase {
public:
    ItemInHomeShop() : ItemBase(GOODSSHOWTYPE::GoodsInsideShop) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
    int32_t ExecuteCount() const override { return FreeCount(); }

private:
    // The purchase tip of the second tutorial room, once per decorating screen.
    void OfferPurchaseTip();
};
