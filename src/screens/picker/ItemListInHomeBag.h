#pragma once

#include "screens/picker/ItemInHomeBag.h"
#include "screens/picker/ItemListOf.h"

// The item list of the decorating screen's Own section.
class ItemListInHomeBag : public ItemListOf<ItemInHomeBag> {
public:
    ItemListInHomeBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick);

    void SetList(uint32_t roomId, const GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override;

    uint32_t _roomId = 0;
    engine::Ref<engine::BoxCollider> _boxCollider;
    int32_t _selectedNodeId = 0;
};
