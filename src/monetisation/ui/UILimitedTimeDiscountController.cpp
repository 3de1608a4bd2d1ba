/*
 * Shows the running sale as a date range and a list of buyable packs. Waking finds the scene nodes
 * and hides the cell template; each opening then reads the sale's times from DiscountSystem,
 * prints them and rebuilds the list. A cell is a clone of the template joined with two table rows,
 * the sale row and the shop row it points to. The times must be stored before the cells are built,
 * because each cell copies them.
 */
#include "monetisation/ui/UILimitedTimeDiscountController.h"

#include <string>

#include "assets/tables/TableManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/TimeUtils.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "ui/common/Global.h"
#include "ui/common/UIUtils.h"
#include "ui/window/UIManager.h"

// The base takes its own copy of the reference and is initialised first, so the GetItem calls
// further down can search the clone even though the parameter has been moved from by then.
UILimitedTimeDiscountController::ClassLimitedTimeCell::ClassLimitedTimeCell(
    engine::Ref<engine::SceneObject> cell, TableShop tableShop, TableLimitedTimeDiscount tableLimitedTimeDiscount,
    uint64_t startTime, uint64_t endTime)
    : UISceneObjectWrapper(cell, this),
      _objLimitedTimeCell(std::move(cell)),
      _tableShop(std::move(tableShop)),
      _tableLimitedTimeDiscount(std::move(tableLimitedTimeDiscount)),
      _startTime(startTime),
      _endTime(endTime),
      _txtBaseQuantityText(GetItem<engine::Text>("QuantityGroup/BaseQuantityText")),
      _txtExtraQuantityText(GetItem<engine::Text>("QuantityGroup/ExtraQuantityText")),
      _buyButton(GetItem<engine::Button>("BugGroup/BuyButton")),
      _txtBuyButton(GetItem<engine::Text>("BugGroup/BuyButton/Label")),
      _iconImage(GetItem<engine::Image>("CommodityGroup/IconImage")) {
    Fill();
}

void UILimitedTimeDiscountController::ClassLimitedTimeCell::Fill() {
    // The clone comes from a hidden template and has to be switched on here to be seen.
    _objLimitedTimeCell->SetActive(true);
    if (_txtBaseQuantityText) _txtBaseQuantityText->SetText(std::to_string(_tableShop.amount));
    if (_txtExtraQuantityText)
        _txtExtraQuantityText->SetText(DotNetFormat::Format(Culture::Current(), "+ {0}", _tableLimitedTimeDiscount.Bonus_Gem));
    if (_txtBuyButton) _txtBuyButton->SetText("$" + _tableShop.price);
    // The sprite name ends in the shop row's id: id 5 gives "ui_shop_iap_icon_gem_5".
    UIUtils::SetImage(_iconImage, DotNetFormat::Format(Culture::Current(), "ui_shop_iap_icon_gem_{0}", _tableShop.id));
    // The handler copies the pack id instead of capturing the cell, because cells live in a vector
    // that relocates them as it grows and drops them on the next rebuild.
    BindButton("BugGroup/BuyButton", [packId = _tableShop.id](engine::Ref<engine::SceneObject>) {
        if (IAPSubSystem::Instance != nullptr) IAPSubSystem::Instance->PurchaseProduct(packId, nullptr);
    });
}

engine::Ref<UILimitedTimeDiscountController> UILimitedTimeDiscountController::Open() {
    UIManager& manager = *UIManager::Instance();
    const engine::Ref<UILimitedTimeDiscountController> opened = manager.GetOpenedWindow<UILimitedTimeDiscountController>();
    // A window can still be registered after it has stopped being open, so mIsOpen is tested too;
    // only a window that is really open is reused, and its cells are then left as they are.
    if (opened && opened->mIsOpen) return opened;
    return manager.OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
        .As<UILimitedTimeDiscountController>();
}

void UILimitedTimeDiscountController::PrivateAwake() {
    MasterContent = Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    LimitedTimeCell = GetItem("LimitedTimeCell");
    // The template stays hidden and serves only as the source for RebuildCells, which tolerates it
    // being absent.
    if (LimitedTimeCell) LimitedTimeCell->SetActive(false);
    _TimerText = GetItem<engine::Text>("MiddleGroup/TimerGroup/TimerText");
    CloseButton = BindEvent("TopGroup/CloseButton",
                            [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); });
}

void UILimitedTimeDiscountController::OnOpenWindow(const UIWindowArgs& objs) {
    UIPopupBase::OnOpenWindow(objs);
    const DiscountSystem* discount = DiscountSystem::Instance;
    _startTime = discount ? discount->GetStartTime() : 0;
    _endTime = discount ? discount->GetEndTime() : 0;
    ShowDates();
    RebuildCells(discount);
}

void UILimitedTimeDiscountController::ShowDates() {
    if (!_TimerText) return;
    _TimerText->SetText(DotNetFormat::Format(Culture::Current(), kDateFormat, TimeUtils::UnixTimeToLocalTime(_startTime),
                                             TimeUtils::UnixTimeToLocalTime(_endTime)));
}

// Old clones are destroyed before the vector is cleared, as its entries hold the references needed
// to find them. The early return comes after that, so without a sale system the list ends up empty
// and keeps no stale cells.
void UILimitedTimeDiscountController::RebuildCells(const DiscountSystem* discount) {
    for (const ClassLimitedTimeCell& cell : _allClassLimitedTimeCells) SceneObjectFactory::Destroy(cell._objLimitedTimeCell);
    _allClassLimitedTimeCells.clear();
    if (!discount || !LimitedTimeCell || !MasterContent) return;
    for (const TableLimitedTimeDiscount& row : discount->GetActivityConfig().shopConfig) {
        const std::optional<TableShop> pack = MirelSDK::TableManager::Instance()->GetTableByID<TableShop>(row.Shop_id);
        // A sale row whose Shop_id has no shop row is skipped, and the remaining packs still
        // appear.
        if (!pack) continue;
        const engine::Ref<engine::SceneObject> cell = SceneObjectFactory::Clone(LimitedTimeCell, MasterContent);
        if (cell) _allClassLimitedTimeCells.emplace_back(cell, *pack, row, _startTime, _endTime);
    }
}
