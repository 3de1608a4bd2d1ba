/*
 * Fills the cells of the design show page with owned counts and lock marks, and stops taps on
 * locked items before they reach the list's click callback.
 */
#include "screens/picker/ItemHomeShowBag.h"

#include "screens/homeshow/UIHomeShowController.h"
#include "ui/window/UIManager.h"

void ItemHomeShowBag::RefreshGoodsShowData(const std::vector<int32_t>*) {
    if (!InUse()) return;
    _goodsCount = OwnedCount();
    SetTxtAmount(_goodsCount);
    SetObjAmountShow(_goodsCount > 0);
}

void ItemHomeShowBag::OnGoodsClick(ItemBase& itemBase) {
    if (InUse() && IsOverLevel(*itemData.goods)) return;
    ItemBase::OnGoodsClick(itemBase);
}

void ItemHomeShowBag::CreateGoodsItem(const Goods& goods) {
    if (_goodsCount < 1) SetObjAmountShow(false);
    // Called for unlocked items too, so a reused cell loses the lock of its previous entry.
    SetGoodsOverLevel(IsOverLevel(goods));
}

ItemListBase* ItemHomeShowBag::HostList() const {
    const engine::Ref<UIHomeShowController> host =
        UIManager::Instance()->GetOpenedWindow<UIHomeShowController>();
    return host ? host->ItemListHomeShowBag.get() : nullptr;
}
