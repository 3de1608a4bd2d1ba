/*
 * Declares the list that shows ItemOutHomeBag cells; ItemListOf creates, updates and disposes its
 * virtual list, so just construction and filling are defined here.
 */
#pragma once

#include "screens/picker/ItemListOf.h"
#include "screens/picker/ItemOutHomeBag.h"

// The item list of the store's Own section.
class ItemListOutHomeBag : public ItemListOf<ItemOutHomeBag> {
public:
    ItemListOutHomeBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick);

    void SetList(uint32_t roomId, const GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override;
};
