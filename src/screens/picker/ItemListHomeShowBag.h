#pragma once

#include "screens/picker/ItemHomeShowBag.h"
#include "screens/picker/ItemListOf.h"

// The items of a design on the design show page.
class ItemListHomeShowBag : public ItemListOf<ItemHomeShowBag> {
public:
    ItemListHomeShowBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick);

    void SetList(uint32_t roomId, const GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override;
};
