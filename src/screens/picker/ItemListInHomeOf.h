#pragma once

#include <cstdint>

#include "screens/picker/ItemListOf.h"

// An item list of the decorating screen's picker: it keeps the room, the node's box and the node it was
// filled for, and lets its virtual list size its grid.
template <class Cell>
class ItemListInHomeOf : public ItemListOf<Cell> {
public:
    using Base = ItemListOf<Cell>;

    void SetList(uint32_t roomId, const ItemListBase::GoodsList& listGoods,
                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag, int32_t selectedNodeId,
                 int32_t itemId) override {
        ItemListBase::SetList(roomId, listGoods, boxCollider, nowPag, selectedNodeId, itemId);
        _roomId = roomId;
        _boxCollider = boxCollider;
        _selectedNodeId = selectedNodeId;
        this->ShowEntries(true);
    }

    uint32_t _roomId = 0;
    engine::Ref<engine::BoxCollider> _boxCollider;
    int32_t _selectedNodeId = 0;

protected:
    ItemListInHomeOf(engine::Ref<engine::SceneObject> goodsSV, ItemListBase::CellCallback itemClick,
                     GOODSSHOWTYPE showType, typename Base::Field field, const std::string& grid)
        : Base(std::move(goodsSV), std::move(itemClick), showType, field,
               "Viewport/GridV/" + grid + "/" + ItemListBase::TemplateName(),
               UIListBase::ListType::BagAndShop) {}
};
