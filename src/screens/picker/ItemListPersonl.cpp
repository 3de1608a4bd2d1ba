/*
 * Shows the profile's items in a plain grid whose cell template has a fixed path, unlike the
 * picker lists, which take theirs from TemplateName().
 */
#include "screens/picker/ItemListPersonl.h"

ItemListPersonl::ItemListPersonl(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
    : ItemListOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsPersion,
                 &ManagerItemList::UIListPersonalBag, "Viewport/GoodsItemsGrid/GoodsItem",
                 UIListBase::ListType::Common) {}

void ItemListPersonl::SetList(uint32_t roomId, const GoodsList& listGoods,
                              const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                              int32_t selectedNodeId, int32_t) {
    ItemListBase::SetList(roomId, listGoods, boxCollider, nowPag, selectedNodeId, 0);
    // False leaves out SetGridSize, so this list does not set its grid's size.
    ShowEntries(false);
}
