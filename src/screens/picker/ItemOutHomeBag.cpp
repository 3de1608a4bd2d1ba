/*
 * Supplies what is special to an owned-item cell in the store: its count display and the list it
 * belongs to.
 */
#include "screens/picker/ItemOutHomeBag.h"

#include "screens/picker/SetChangeShopOrBag.h"
#include "screens/store/UIGameStoreController.h"
#include "ui/window/UIManager.h"

void ItemOutHomeBag::RefreshGoodsShowData(const std::vector<int32_t>*) {
    ShowOwnedCount(true);
}

void ItemOutHomeBag::OnGoodsClick(ItemBase& itemBase) {
    ItemBase::OnGoodsClick(itemBase);
}

void ItemOutHomeBag::CreateGoodsItem(const Goods&) {}

ItemListBase* ItemOutHomeBag::HostList() const {
    const engine::Ref<UIGameStoreController> host =
        UIManager::Instance()->GetOpenedWindow<UIGameStoreController>();
    // The raw pointer is borrowed from the picker; null comes back while the window or its picker
    // is absent.
    return host && host->_setChangeShopOrBag ? host->_setChangeShopOrBag->itemListOutHomeBag.get() : nullptr;
}
