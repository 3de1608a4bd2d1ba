#pragma once

#include "platform/engine/Routine.h"
#include "screens/picker/ItemListOf.h"
#include "screens/picker/ItemOutHomeShop.h"

// The item list of the store's Shop section; one frame after it is built its first live cell is selected.
class ItemListOutHomeShop : public ItemListOf<ItemOutHomeShop> {
public:
    ItemListOutHomeShop(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick);

    void SetList(uint32_t roomId, const GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override;

private:
    static engine::Routine SelectFirstCell(std::weak_ptr<VirtualList> list);
};
