#pragma once

#include "screens/picker/ItemBase.h"

// A cell of the decorating screen's Own section: free count, too-big mark; a tap places the item on the node
// unless it is the node's item; a too-big item only shows a hint.
class ItemInHomeBag : public ItemBase {
public:
    ItemInHomeBag() : ItemBase(GOODSSHOWTYPE::GoodsInsideBag) {}

    void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) override;
    void OnGoodsClick(ItemBase& itemBase) override;

protected:
    void CreateGoodsItem(const Goods& goods) override;
    ItemListBase* HostList() const override;
    int32_t ExecuteCount() const override { return FreeCount(); }
};
