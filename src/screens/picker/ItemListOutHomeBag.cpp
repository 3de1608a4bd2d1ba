/*
 * Shows the store's owned items in the GoodsGridOwn grid, going through the base's SetList and
 * then ShowEntries.
 */
#include "screens/picker/ItemListOutHomeBag.h"

ItemListOutHomeBag::ItemListOutHomeBag(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
    : ItemListOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsOutsideBag,
                 &ManagerItemList::UIListOutHomeBag, "Viewport/GridV/GoodsGridOwn/" + TemplateName(),
                 UIListBase::ListType::BagAndShop) {}

void ItemListOutHomeBag::SetList(uint32_t roomId, const GoodsList& listGoods,
                                 const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                                 int32_t selectedNodeId, int32_t) {
    // The caller's item id is dropped and 0 passed on, so the base is given no particular item.
    ItemListBase::SetList(roomId, listGoods, boxCollider, nowPag, selectedNodeId, 0);
    ShowEntries(true);
}
