/*
 * Binds the shop cells of the decorating screen to the GoodsGridShop grid and its own manager
 * field; filling and showing come from ItemListInHomeOf.
 */
#pragma once

#include "screens/picker/ItemInHomeShop.h"
#include "screens/picker/ItemListInHomeOf.h"

// The item list of the decorating screen's Shop section.
class ItemListInHomeShop : public ItemListInHomeOf<ItemInHomeShop> {
public:
    ItemListInHomeShop(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
        : ItemListInHomeOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsInsideShop,
                           &ManagerItemList::UIListInHomeShop, "GoodsGridShop") {}
};
