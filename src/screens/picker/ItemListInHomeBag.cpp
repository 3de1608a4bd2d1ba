/*
 * Builds the grid of owned items: construction makes a virtual list over the GoodsGridOwn cells,
 * and SetList passes its arguments to the base, keeps room, box and node, then shows the entries.
 */
#include "screens/picker/ItemListInHomeBag.h"

ItemListInHomeBag::ItemListInHomeBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
    : ItemListOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsInsideBag,
                 &ManagerItemList::UIListInHomeBag, "Viewport/GridV/GoodsGridOwn/" + TemplateName(),
                 UIListBase::ListType::BagAndShop) {}

void ItemListInHomeBag::SetList(uint32_t roomId, const GoodsList& listGoods,
                                const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                                int32_t selectedNodeId, int32_t itemId) {
    // The base goes first: it alone receives the goods, and ShowEntries hands on listItemData.
    ItemListBase::SetList(roomId, listGoods, boxCollider, nowPag, selectedNodeId, itemId);
    _roomId = roomId;
    _boxCollider = boxCollider;
    _selectedNodeId = selectedNodeId;
    ShowEntries(true);
}
