/*
 * Gives the decorating screen's bag cells their free count and size mark, and turns a tap into
 * placing the item before the list's own click handling runs.
 */
#include "screens/picker/ItemInHomeBag.h"

#include <exception>

#include "framework/DebugUtil.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/GuideSyetem.h"
#include "ui/window/UIManager.h"

void ItemInHomeBag::RefreshGoodsShowData(const std::vector<int32_t>*) {
    ShowFreeCount();
}

void ItemInHomeBag::OnGoodsClick(ItemBase& itemBase) {
    try {
        // Returning here also skips goodsClick, so the list does not select the cell. An
        // exception, by contrast, is only logged and the click goes on.
        if (RefuseIfTooBig()) return;
        PlaceUnlessInstalled();
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::Log(error.what());
    }
    ItemBase::OnGoodsClick(itemBase);
}

void ItemInHomeBag::CreateGoodsItem(const Goods& goods) {
    if (GuideSyetem::IsGuideRoom(static_cast<uint32_t>(itemData.roomId))) SetObjAmountShow(false);
    SetTxtAmount(FreeCount());
    SetGoodsOverSize(IsOverSize(goods, itemData.boxCollider));
}

ItemListBase* ItemInHomeBag::HostList() const {
    const engine::Ref<UIInHomeBottomController> host =
        UIManager::Instance()->GetOpenedWindow<UIInHomeBottomController>();
    return host && host->_setChangeShopOrBag ? host->_setChangeShopOrBag->itemListInHomeBag.get() : nullptr;
}
