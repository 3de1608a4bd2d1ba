/*
 * Supplies the profile cell's count, tap reaction and host list.
 */
#include "screens/picker/ItemPersonalBag.h"

#include "screens/personal/UIPersonalController.h"
#include "ui/window/UIManager.h"

void ItemPersonalBag::RefreshGoodsShowData(const std::vector<int32_t>*) {
    // A cell not in use has no item to count.
    if (!InUse()) return;
    _goodsCount = OwnedCount();
    SetTxtAmount(_goodsCount);
    SetObjAmountShow(true);
}

void ItemPersonalBag::OnGoodsClick(ItemBase& itemBase) {
    // Border and information box come before the base's click handling, which runs last.
    SetBorderState(true);
    BtnMsg_Click();
    ItemBase::OnGoodsClick(itemBase);
}

void ItemPersonalBag::CreateGoodsItem(const Goods&) {
    if (_goodsCount < 1) SetObjAmountShow(false);
}

ItemListBase* ItemPersonalBag::HostList() const {
    const engine::Ref<UIPersonalController> host =
        UIManager::Instance()->GetOpenedWindow<UIPersonalController>();
    return host ? host->itemListPersonl.get() : nullptr;
}
