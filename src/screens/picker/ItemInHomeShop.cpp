/*
 * Gives the decorating screen's shop cells their counts and marks and decides what a tap does. The
 * level is checked first, then the size, then the item is placed, and only a tap that passes both
 * checks reaches the list's click callback.
 */
#include "screens/picker/ItemInHomeShop.h"

#include <exception>

#include "framework/DebugUtil.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/GuideSyetem.h"
#include "ui/window/UIManager.h"

void ItemInHomeShop::RefreshGoodsShowData(const std::vector<int32_t>*) {
    ShowFreeCount();
}

void ItemInHomeShop::OnGoodsClick(ItemBase& itemBase) {
    if (InUse() && IsOverLevel(*itemData.goods)) return;
    try {
        if (RefuseIfTooBig()) return;
        if (PlaceUnlessInstalled()) OfferPurchaseTip();
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::Log(error.what());
    }
    ItemBase::OnGoodsClick(itemBase);
}

void ItemInHomeShop::CreateGoodsItem(const Goods& goods) {
    // The badge's visibility follows the owned count and its number the free count: with 2 owned
    // and both placed it stays visible and shows 0, while with none owned it is hidden.
    if (_goodsCount < 1) SetObjAmountShow(false);
    SetTxtAmount(FreeCount());
    if (IsOverLevel(goods)) {
        SetGoodsOverLevel(true);
        return;
    }
    SetGoodsOverLevel(false);
    SetGoodsOverSize(IsOverSize(goods, itemData.boxCollider));
}

ItemListBase* ItemInHomeShop::HostList() const {
    const engine::Ref<UIInHomeBottomController> host =
        UIManager::Instance()->GetOpenedWindow<UIInHomeBottomController>();
    return host && host->_setChangeShopOrBag ? host->_setChangeShopOrBag->itemListInHomeShop.get() : nullptr;
}

void ItemInHomeShop::OfferPurchaseTip() {
    if (!GuideSyetem::IsGuideRoom2(static_cast<uint32_t>(itemData.roomId))) return;
    const engine::Ref<UIInHomeBottomController> host =
        UIManager::Instance()->GetOpenedWindow<UIInHomeBottomController>();
    if (!host || host->hasPopedGuideTips || !GuideSyetem::Instance) return;
    const engine::Ref<engine::SceneObject> shopGrid = host->_setChangeShopOrBag
                                                          ? host->_setChangeShopOrBag->GoodsGridShop
                                                          : engine::Ref<engine::SceneObject>();
    GuideSyetem::Instance->OpenAsMsgBox("&key.UI_GUIDEPURCHASE_Msg", 0, shopGrid, {0, 100}, [] {});
    // Set only after the tip has been opened, so a tap that returned earlier, for example without
    // a GuideSyetem, does not use up the one showing.
    host->hasPopedGuideTips = true;
}
