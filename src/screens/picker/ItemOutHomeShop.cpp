/*
 * Supplies the shop cell's count, lock mark and tap rule, and finds its list through the open
 * store window.
 */
#include "screens/picker/ItemOutHomeShop.h"

#include "screens/picker/SetChangeShopOrBag.h"
#include "screens/store/UIGameStoreController.h"
#include "ui/window/UIManager.h"

void ItemOutHomeShop::RefreshGoodsShowData(const std::vector<int32_t>*) {
    ShowOwnedCount(false);
}

void ItemOutHomeShop::OnGoodsClick(ItemBase& itemBase) {
    // InUse() is tested first, so the level is looked up just for a cell in use.
    if (InUse() && IsOverLevel(*itemData.goods)) return;
    ItemBase::OnGoodsClick(itemBase);
}

void ItemOutHomeShop::CreateGoodsItem(const Goods& goods) {
    // An item the player has none of shows no count.
    if (_goodsCount < 1) SetObjAmountShow(false);
    SetGoodsOverLevel(IsOverLevel(goods));
}

ItemListBase* ItemOutHomeShop::HostList() const {
    const engine::Ref<UIGameStoreController> host =
        UIManager::Instance()->GetOpenedWindow<UIGameStoreController>();
    return host && host->_setChangeShopOrBag ? host->_setChangeShopOrBag->itemListOutHomeShop.get() : nullptr;
}
