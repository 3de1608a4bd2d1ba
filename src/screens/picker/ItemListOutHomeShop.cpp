/*
 * Shows the store's shop items in the GoodsGridShop grid and then clicks the first cell, so a
 * choice is made without a tap. SetList fills the virtual list and starts a routine that does the
 * click a frame later.
 */
#include "screens/picker/ItemListOutHomeShop.h"

#include "framework/RoutineManager.h"

ItemListOutHomeShop::ItemListOutHomeShop(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick)
    : ItemListOf(std::move(goodsSV), std::move(itemClick), GOODSSHOWTYPE::GoodsOutsideShop,
                 &ManagerItemList::UIListOutHomeShop, "Viewport/GridV/GoodsGridShop/" + TemplateName(),
                 UIListBase::ListType::BagAndShop) {}

void ItemListOutHomeShop::SetList(uint32_t roomId, const GoodsList& listGoods,
                                  const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                                  int32_t selectedNodeId, int32_t) {
    ItemListBase::SetList(roomId, listGoods, boxCollider, nowPag, selectedNodeId, 0);
    ShowEntries(true);
    // The routine takes a weak pointer, so waiting does not keep a replaced virtual list alive.
    if (RoutineManager::Instance) RoutineManager::Instance->StartRoutine(SelectFirstCell(List()));
}

engine::Routine ItemListOutHomeShop::SelectFirstCell(std::weak_ptr<VirtualList> list) {
    co_await engine::NextFrame{};
    const std::shared_ptr<VirtualList> live = list.lock();
    if (!live) co_return;
    for (const auto& slot : live->Slots()) {
        // Slots whose item is empty or not an ItemBase are passed over.
        if (const auto cell = std::dynamic_pointer_cast<ItemBase>(slot->GetItem())) {
            cell->Goods_Click();
            co_return;
        }
    }
}
