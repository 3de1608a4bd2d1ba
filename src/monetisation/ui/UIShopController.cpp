/*
 * Builds the shop's rows from the tables and runs both kinds of purchase. Waking finds the
 * templates, pages and toggles, then clones one row per offer. Gem packs go straight to the store
 * subsystem, while cash and energy offers pass through a confirmation, a gem balance check and a
 * server request. The static room id links these steps: Open stores it, and the later static
 * callbacks read it without needing the window.
 */
#include "monetisation/ui/UIShopController.h"

#include <charconv>
#include <optional>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/AwardItem.h"
#include "framework/utils/StringUtils.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "ui/common/Global.h"
#include "ui/common/UIUtils.h"
#include "ui/window/UIManager.h"

namespace {

constexpr int kEnergy = 1001;
constexpr int kCash = 1002;
constexpr const char* kRowsPath = "PropListScrollView/Viewport/PropList/PropItem_1";

// Builds the child paths for one list, whose rows differ only in the group and image names.
// Initer("GemGroup", "GemImage") gives "GemGroup/NumberText_Old" for the amount and
// "GemGroup/GemImage" for the icon; the price, button and flag paths are the same for each list.
UIShopController::ItemIniter Initer(const std::string& group, const std::string& image) {
    using Type = UIShopController::ItemType;
    return {.txtNum = group + "/NumberText_Old",
            .txtPrice = "BuyButton/NumberText_Old",
            .btnBuy = "BuyButton",
            .icon = group + "/" + image,
            .goTypeMarks = {{Type::Popular, "FlagPopular"}, {Type::OnSale, "FlagOnSale"}, {Type::Cheap, "FlagCheap"}}};
}

// The gem price of an offer; 0 when the text is not a whole number.
int64_t GemPrice(const std::string& price) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(price.data(), price.data() + price.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end position is
    // compared as well: "120" gives 120, while "4.99" stops at the point and gives 0, as does an
    // empty text.
    return error == std::errc() && end == price.data() + price.size() ? value : 0;
}

// The prototype must be non-null and have a parent, as neither is checked here; callers test the
// template first. Sharing the parent puts the clone in the same list as its template.
engine::Ref<engine::SceneObject> CloneUnderParent(const engine::Ref<engine::SceneObject>& prototype) {
    return SceneObjectFactory::Clone(prototype, prototype->GetTransform()->Parent()->GetSceneObject());
}

}  // namespace

// Common part of both row kinds: finds the texts, icon and flags, then shows the clone, which
// starts from a hidden template. The public constructors delegate here first, so they can rely on
// these members, though a missing node leaves its reference null.
UIShopController::ShopItem::ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer)
    : UISceneObjectWrapper(item, this),
      _txtPrice(GetItem<engine::Text>(initer.txtPrice)),
      _txtNum(GetItem<engine::Text>(initer.txtNum)),
      _icon(GetItem<engine::Image>(initer.icon)) {
    for (const auto& [type, path] : initer.goTypeMarks) _goTypeMarks[type] = GetItem(path);
    item->SetActive(true);
}

UIShopController::ShopItem::ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer,
                                     const TableShop& row, int bonus)
    : ShopItem(std::move(item), initer) {
    // The bonus is appended in colour only from 1 upwards: amount 100 with bonus 20 reads "100"
    // followed by a coloured "+20", and with bonus 0 just "100".
    if (_txtNum) {
        _txtNum->SetText(bonus < 1 ? std::to_string(row.amount)
                                   : DotNetFormat::Format(Culture::Current(), "{0}<color=#F92705>+{1}</color>",
                                                          row.amount, bonus));
    }
    const std::optional<engine::StoreProduct> product =
        IAPSubSystem::Instance ? IAPSubSystem::Instance->GetProduct(row.id) : std::nullopt;
    // The store's localised price wins when product data with metadata is there; otherwise the
    // table's price text is shown.
    if (_txtPrice) _txtPrice->SetText(product && product->metadata ? product->metadata->localizedPriceString : row.price);
    UIUtils::SetImage(_icon, DotNetFormat::Format(Culture::Current(), "ui_shop_iap_icon_gem_{0}", row.id));
    ShowMark(row.best_deal);
    // Only the id is captured, because the ShopItem is a temporary that is gone by the time the
    // button is pressed.
    BindButton(initer.btnBuy, [id = row.id](engine::Ref<engine::SceneObject>) {
        if (IAPSubSystem::Instance) IAPSubSystem::Instance->PurchaseProduct(id, nullptr);
    });
}

UIShopController::ShopItem::ShopItem(engine::Ref<engine::SceneObject> item, const ItemIniter& initer,
                                     const TableGame_Shop& row)
    : ShopItem(std::move(item), initer) {
    if (_txtNum) _txtNum->SetText(std::to_string(row.Amount));
    if (_txtPrice) _txtPrice->SetText(row.Price);
    UIUtils::SetImage(_icon, DotNetFormat::Format(Culture::Current(), "ui_shop_iap_icon_cash_{0}", row.id));
    ShowMark(row.Best_deal);
    // The whole row is copied into the handler, again because this wrapper does not outlive the
    // building of the list.
    BindButton(initer.btnBuy, [row](engine::Ref<engine::SceneObject>) { BuyWithGems(row); });
}

// Turns on the flag whose enum value equals bestDeal and turns the others off: 2 shows Popular
// alone, and a value outside 1 to 3, such as 0, shows none.
void UIShopController::ShopItem::ShowMark(int bestDeal) {
    for (const auto& [type, mark] : _goTypeMarks) {
        if (mark) mark->SetActive(static_cast<int>(type) == bestDeal);
    }
}

engine::Ref<UIShopController> UIShopController::Open(int currentRoomId) {
    // Shared by all openings, so the latest caller's room is the one used by later purchases and
    // by the shop reopened after a gem shortage.
    _popUpRoomId = currentRoomId;
    return UIManager::Instance()
        ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
        .As<UIShopController>();
}

void UIShopController::PopupGem(int currentRoomId, Action onCancel) {
    const engine::Ref<UIShopController> shop = Open(currentRoomId);
    if (!shop) return;
    // Set on each call, so an opening without a cancel action also clears one left by an earlier
    // caller.
    shop->_onCancel = std::move(onCancel);
    shop->_ChangeGemPage(true);
}

void UIShopController::PopupCash(int currentRoomId) {
    const engine::Ref<UIShopController> shop = Open(currentRoomId);
    if (shop) shop->_ChangeCashPage(true);
}

void UIShopController::_ChangeGemPage(bool setToggle) {
    ShowPage(_toggleGem, _goGemPage, _toggleCash, _goCashPage, setToggle);
}

void UIShopController::_ChangeCashPage(bool setToggle) {
    ShowPage(_toggleCash, _goCashPage, _toggleGem, _goGemPage, setToggle);
}

// Shared switch for both pages, called with the wanted pair first and the other pair second.
// setToggle is true when code picks the page and false when the toggle itself reported the change,
// so that a player's tap does not set the same toggle again.
void UIShopController::ShowPage(const engine::Ref<engine::Toggle>& toggle, const engine::Ref<engine::SceneObject>& page,
                                const engine::Ref<engine::Toggle>& otherToggle,
                                const engine::Ref<engine::SceneObject>& otherPage, bool setToggle) {
    if (setToggle && toggle) toggle->SetIsOn(true);
    // The two toggles act as one group: the other one goes off, so that it can switch back.
    if (otherToggle) otherToggle->SetIsOnWithoutNotify(false);
    if (page) page->SetActive(true);
    if (otherPage) otherPage->SetActive(false);
}

void UIShopController::PrivateAwake() {
    const engine::Ref<engine::SceneObject> content =
        Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    _goGemItemTemp = GetItem(std::string("GemListGroup/UpperCashListGroup/") + kRowsPath, content);
    _goAdsItemTemp = GetItem("GemListGroup/LowerCashListGroup/PropList/PropItem_1", content);
    _goCashItemTemp = GetItem(std::string("CashListGroup/UpperGemListGroup/") + kRowsPath, content);
    _goEnegyItemTemp = GetItem(std::string("CashListGroup/LowerGemListGroup/") + kRowsPath, content);
    // Templates are hidden before any rows are cloned, so that they don't show up as extra
    // entries; a missing one is tolerated here and in the row builders.
    for (const auto& temp : {_goGemItemTemp, _goAdsItemTemp, _goCashItemTemp, _goEnegyItemTemp}) {
        if (temp) temp->SetActive(false);
    }
    _goGemPage = GetItem("GemListGroup", content);
    _goCashPage = GetItem("CashListGroup", content);
    // Only the switch to on selects a page; the off event is ignored, since the toggle being
    // turned on does the work.
    _toggleGem = BindValueChange("TopToggleGroup/GemToggle", [this](bool isOn) { if (isOn) _ChangeGemPage(false); }, content);
    _toggleCash = BindValueChange("TopToggleGroup/CashToggle", [this](bool isOn) { if (isOn) _ChangeCashPage(false); }, content);
    BindEvent("CloseButton", [this](engine::Ref<engine::SceneObject>) {
        // The action is copied before it runs, because it may open the shop again and replace
        // _onCancel while it is still executing.
        const Action onCancel = _onCancel;
        if (onCancel) onCancel();
        CloseWindowWithinUIMgr(true);
    }, content);
    _gemItemIniter = Initer("GemGroup", "GemImage");
    _cashItemIniter = Initer("MoneyGroup", "MoneyImage");
    _enegyItemIniter = Initer("KeyGroup", "KeyImage");
    // Has to come last: the row builders read the templates and the path sets filled in above.
    _SetData();
}

void UIShopController::OnOpenWindow(const UIWindowArgs& objs) {
    UIWindowController::OnOpenWindow(objs);
    // Without the store subsystem there are no pending payments to handle; the window still opens
    // with the rows built on waking.
    if (!IAPSubSystem::Instance) return;
    IAPSubSystem::Instance->HasUnfulfilledPaymentsAndTryVerify();
    IAPSubSystem::Instance->TryUpdateResByPayment();
}

// Adds rows without removing earlier ones, so it must run once per window; a second call would
// list the offers twice.
void UIShopController::_SetData() {
    AddGemRows();
    AddVideoRow();
    AddCashAndEnergyRows();
}

void UIShopController::AddVideoRow() {
    AdsSubsystem* ads = AdsSubsystem::Instance;
    if (!_goAdsItemTemp || !ads || !ads->GetAdsConfig()) return;
    const engine::Ref<engine::SceneObject> row = CloneUnderParent(_goAdsItemTemp);
    row->SetActive(true);
    _adsItem = std::make_unique<UIAwardItem>(row, "CashGroup/CashImage", "", "CashGroup/NumberText_Old");
    _adsItem->SetAward(StringUtils::StringToAward(ads->GetAdsConfig()->VAdsShopRewards),
                       UIAwardItem::ValueTextFormat::OnlyNumber, false);
    // Both are required: a video that can be shown at this position and a reward count above zero.
    // The result is captured by the click handler and also decides whether the button can be
    // pressed, so the two agree for the life of the row.
    const bool available = ads->CanShowRewardVideo(GamePosition::InShopWatchAds) && ads->GetRewardBufferCount() > 0;
    const engine::Ref<engine::SceneObject> button = BindEvent("FreeButton", [available](auto) {
        OnVideoClick(available);
    }, row);
    if (const auto clickable = button ? button->GetComponent<engine::Button>() : nullptr)
        clickable->SetInteractable(available);
}

void UIShopController::OnVideoClick(bool available) {
    // Handles a row that was built as unavailable; the ad system is not asked again.
    if (!available) {
        Global::ShowMsgBox("&key.UI_POPUP_NOADS_Title", "&key.UI_POPUP_NOADS_Content", "&key.UI_BUTTON_Continue");
        return;
    }
    AdsSubsystem* ads = AdsSubsystem::Instance;
    // The reward is requested from the server only in the video's callback, not when the video
    // starts. The callback fetches the subsystem afresh, as it may be gone by then. A missing
    // subsystem or a refused start both lead to the hint below.
    const bool started = ads && ads->TryShowRewardedVideo(GamePosition::InShopWatchAds, [] {
        if (AdsSubsystem::Instance) AdsSubsystem::Instance->GetWatchVideoServerReward(GamePosition::InShopWatchAds);
    });
    if (!started) Global::ShowHint("&key.UI_POPUP_NOADS_Content");
}

void UIShopController::OnDestroy() {
    // The item is null when AddVideoRow returned early.
    if (_adsItem) _adsItem->Dispose();
}

void UIShopController::AddGemRows() {
    if (!_goGemItemTemp) return;
    const DiscountSystem* discount = DiscountSystem::Instance;
    // The sale state and the list of discounted ids are read once before the loop, so all rows are
    // judged against the same state. Without a discount system each bonus is 0.
    const bool running = discount && discount->IsInActivityTime();
    const std::vector<int> discounted = discount ? discount->GetListShopId() : std::vector<int>();
    for (const TableShop& row : MirelSDK::TableManager::Instance()->GetTable<TableShop>()) {
        if (!row.show_in_shop) continue;
        const int bonus = discount ? discount->GetDiscount(running, discounted, row.id) : 0;
        // The wrapper is discarded at once; the clone stays in the scene under its list, and its
        // button keeps working because the handler holds its own data.
        ShopItem(CloneUnderParent(_goGemItemTemp), _gemItemIniter, row, bonus);
    }
}

void UIShopController::AddCashAndEnergyRows() {
    for (const TableGame_Shop& row : MirelSDK::TableManager::Instance()->GetTable<TableGame_Shop>()) {
        const bool energy = row.Cur_id == kEnergy;
        // Rows for other currencies are skipped: Cur_id 1001 goes to the energy list, 1002 to the
        // cash list, and a row with 1003 would be left out.
        if (!energy && row.Cur_id != kCash) continue;
        const engine::Ref<engine::SceneObject>& temp = energy ? _goEnegyItemTemp : _goCashItemTemp;
        // The template is tested per row, so if one list's template is missing the other list is
        // still filled.
        if (temp) ShopItem(CloneUnderParent(temp), energy ? _enegyItemIniter : _cashItemIniter, row);
    }
}

void UIShopController::BuyWithGems(const TableGame_Shop& row) {
    const bool energy = row.Cur_id == kEnergy;
    const std::string question = energy ? "&key.UI_ENERGY_BUY_CONFIRM_Content" : "&key.UI_CASH_BUY_CONFIRM_Content";
    const std::string success = energy ? "&key.UI_ENERGY_BUY_SUCCESS_Content" : "&key.UI_CASH_BUY_SUCCESS_Content";
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    // The success text is resolved now and carried through the confirmation to the server's reply,
    // so the later steps need not know whether cash or energy was bought.
    const std::string successText = locale.GetLocalizedStringWithFormats(success, {FormatArg(row.Amount)});
    Global::ShowMsgBox("&key.UI_POPUP_CONFIRM_Title",
                       locale.GetLocalizedStringWithFormats(question, {FormatArg(row.Price), FormatArg(row.Amount)}),
                       "&key.UI_BUTTON_OK", [row, successText] { OnConfirmedBuy(row, successText); }, true);
}

void UIShopController::OnConfirmedBuy(const TableGame_Shop& row, const std::string& successText) {
    // The balance is checked after the confirmation, so gems spent or gained while the box was
    // open count. With a price of "50", 50 gems go through and 49 lead to the gem page.
    if (UserData::Registered().Gem() < GemPrice(row.Price)) {
        Global::ShowMsgBox("&key.UI_POPUP_CONFIRM_Title", "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content", "&key.UI_BUTTON_OK",
                           [] { PopupGem(_popUpRoomId); }, true);
        return;
    }
    // The callback keeps its own copies of the row and text, because the caller's objects may be
    // gone when the server answers.
    ServerCMD::BuyResource(&row, _popUpRoomId, [row, successText](bool success) {
        if (!success) {
            Global::ShowMsgBox("&key.UI_POPUP_FAILED_Title", "&key.UI_ITEM_BUY_FAILED_Content", "&key.UI_BUTTON_OK");
            return;
        }
        const auto& popup = Global::Hooks().publicRewardPanelPopup;
        const AwardItem award{CUR, row.Cur_id, static_cast<uint32_t>(row.Amount)};
        // The reward panel is reached through a hook that may be unset; the purchase has then
        // succeeded all the same, only without a panel.
        if (popup) popup(award, nullptr, nullptr, "&key.UI_POPUP_SUCCESS_Title", successText, "", false, "");
    });
}
