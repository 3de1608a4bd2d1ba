/*
 * Declares the list that shows ItemPersonalBag cells; ItemListOf owns the virtual list handling,
 * and SetList here decides how the entries are shown.
 */
#pragma once

#include "screens/picker/ItemListOf.h"
#include "screens/picker/ItemPersonalBag.h"

// The items tab of the profile.
class ItemListPersonl : public ItemListOf<ItemPersonalBag> {
public:
    ItemListPersonl(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick);

    void SetList(uint32_t roomId, const GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override;
};
