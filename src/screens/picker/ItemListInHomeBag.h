#pragma once

#include "screens/picker/ItemInHomeBag.h"
#include "screens/picker/ItemListInHomeOf.h"

// The item list of the decorating screen's Own section.
class ItemListInHomeBag : public ItemListInHomeOf<ItemInHomeBag> {
public:
    ItemListInHomeBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
        : ItemListInHomeOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsInsideBag,
                           &ManagerItemList::UIListInHomeBag, "GoodsGridOwn") {}
};
