/*
 * Runs the window from opening to the end of a purchase. OnOpenWindow takes the current activity,
 * subscribes to its countdown and fills the texts, picture, slider and price. BuyButton_Click
 * hands the store a callback that leads to purchaseSuccess while the window lives and otherwise
 * only raises the level. purchaseSuccess reports, raises the level, closes the window and starts
 * the flight, after which AfterFlight may destroy the tab's button. _activity and _timeCountToken
 * belong together: the token must be removed from the activity that issued it.
 */
#include "monetisation/activities/UIPiggyBankMainController.h"

#include <array>

#include "analytics/BIGameEvent.h"
#include "analytics/BIItemChangeReason.h"
#include "framework/SceneObjectFactory.h"
#include "game/player/UserData.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PiggyBankView.h"
#include "monetisation/activities/UIPigBtn.h"
#include "ui/common/Global.h"
#include "ui/common/InputLock.h"

namespace {

// Indexed by the BiType value, so the order must follow the enum, from RoomList at 0 to
// AtAtRoomListNotFull at 3. ParseBiType searches the same array to get back from name to value.
constexpr std::array<const char*, 4> kBiTypeNames{"RoomList", "BankFull", "Remind", "AtAtRoomListNotFull"};
// Indexed by the bank's level before the purchase; purchaseSuccess checks the level against
// kLevelCount before it reads an entry.
constexpr std::array<BiEventHome::ItemChangeReason, NewActivityPigBank::kLevelCount> kPurchaseReasons{
    BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_S, BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_M,
    BiEventHome::ITEM_CHANGE_REASON_PIGGYBANK_GET_L};

void SendGameEvent(BiEventHome::GameEventType type, const std::string& data1 = {}) {
    BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", data1, "", "", 0, true);
}


}  // namespace

const char* UIPiggyBankMainController::NameOf(BiType biType) {
    // A value outside the enum makes at() throw std::out_of_range instead of reading past the
    // array.
    return kBiTypeNames.at(static_cast<size_t>(biType));
}

std::optional<UIPiggyBankMainController::BiType> UIPiggyBankMainController::ParseBiType(const std::string& name) {
    for (size_t index = 0; index < kBiTypeNames.size(); ++index) {
        if (name == kBiTypeNames[index]) return static_cast<BiType>(index);
    }
    return std::nullopt;
}

void UIPiggyBankMainController::PrivateAwake() {
    CloseButton = BindEvent("UIPiggyBankMain/TitleGroup/CloseButton", [this](auto) { CloseButton_Click(); });
    BuyButton = BindEvent("UIPiggyBankMain/ButtonGroup/BuyButton", [this](auto) { BuyButton_Click(); });
    DisabledButton = BindEvent("UIPiggyBankMain/ButtonGroup/DisabledButton", [this](auto) { DisabledButton_Click(); });
    DescriptionButton =
        BindEvent("UIPiggyBankMain/PigGroup/DescriptionButton", [this](auto) { DescriptionButton_Click(); });
    TitleText = GetItem<engine::Text>("UIPiggyBankMain/TitleGroup/TitleText");
    DescriptionText = GetItem<engine::Text>("UIPiggyBankMain/DescriptionText");
    CountDownText = GetItem<engine::Text>("UIPiggyBankMain/PigGroup/TimerGroup/Background/Text");
    BuyBtnText = GetItem<engine::Text>("UIPiggyBankMain/ButtonGroup/BuyButton/Label");
    StateGroup = GetItem("UIPiggyBankMain/PigGroup/StateGroup");
    QuantitySlider = GetItem<engine::Slider>("UIPiggyBankMain/QuantitySlider");
    ScheduleText = GetItem<engine::Text>("UIPiggyBankMain/QuantitySlider/ScheduleText");
}

void UIPiggyBankMainController::OnOpenWindow(const UIWindowArgs& objs) {
    UIPopupBase::OnOpenWindow(objs);
    // Must come before _activity is replaced: on a second opening the old token would otherwise be
    // handed to the new activity, and the old registration would stay.
    StopListening();
    _activity = NewActivityPigBank::Current();
    if (_activity) {
        _timeCountToken = _activity->TimeCount.Add([this](const std::string& time) { SetTimeCount(time); },
                                                   SelfRef<UIPiggyBankMainController>(), "SetTimeCount");
    }
    SetTitleAndContentTxt();
    SetIconState();
    SetQuantitySlider();
    SetBuyBtnText();
    SendGameEvent(BiEventHome::GAME_EVENT_PIGGYBANK_OPEN_ROOMLIST);
    const std::optional<std::string> source = objs.Text(0);
    const std::optional<BiType> named = source ? ParseBiType(*source) : std::nullopt;
    // A missing or unknown name falls back to the bank's state: a full bank gives BankFull,
    // anything else, no activity included, gives AtAtRoomListNotFull.
    if (named) {
        _biType = *named;
    } else {
        _biType = _activity && _activity->IsNowLevelMax() ? BiType::BankFull : BiType::AtAtRoomListNotFull;
    }
}

void UIPiggyBankMainController::SetTitleAndContentTxt() {
    if (!_activity) return;
    // The show phase is tested before fullness, so a full bank in that phase gets the OVER texts.
    // The word goes into the middle of both keys, as in "&key.UI_PIGGYBANK_FULL_POPUP_TITLE".
    const char* kind = _activity->ActivityState == NewActivityBase::ACTIVITYSTATE::Show ? "OVER"
                       : _activity->IsNowLevelMax()                                    ? "FULL"
                                                                                        : "BEING";
    PiggyBankView::SetText(TitleText, PiggyBankView::Localized(std::string("&key.UI_PIGGYBANK_") + kind + "_POPUP_TITLE"));
    PiggyBankView::SetText(DescriptionText,
                           PiggyBankView::Localized(std::string("&key.UI_PIGGYBANK_") + kind + "_POPUP_TEXT"));
}

void UIPiggyBankMainController::SetIconState() {
    if (!_activity) return;
    const int32_t level = _activity->GetNowLevel();
    // A level out of range leaves the picture group as it is.
    if (level >= 0 && level < NewActivityPigBank::kLevelCount) OpenTargetIcon(_activity->GetNowPigIconName1());
}

void UIPiggyBankMainController::SetQuantitySlider() {
    if (_activity)
        PiggyBankView::ShowProgress(QuantitySlider, ScheduleText, _activity->GetNowPigValue(), _activity->GetNowMaxValue());
}

void UIPiggyBankMainController::SetBuyBtnText() {
    const std::optional<TableShop> row = _activity ? _activity->GetNowPicShopTable() : std::nullopt;
    // A row priced "4.99" gives "Buy $4.99"; without a row the label is just "Buy $".
    PiggyBankView::SetText(BuyBtnText, "Buy $" + (row ? row->price : std::string()));
}

void UIPiggyBankMainController::OpenTargetIcon(const std::string& iconName) {
    PiggyBankView::ShowPicture(StateGroup, iconName);
}

void UIPiggyBankMainController::SetTimeCount(const std::string& timeCount) {
    PiggyBankView::SetText(CountDownText, timeCount);
}

void UIPiggyBankMainController::BuyButton_Click() {
    if (!_activity) return;
    // This is the gate for buying: below the limit the click ends in the message box and no
    // purchase is started.
    if (!_activity->IsNowLevelLimiFinish()) {
        Global::ShowMsgBoxWithArgs("&key.UI_PIGGYBANK_CANTBUY_POPUP_TITLE", "&key.UI_PIGGYBANK_CANTBUY_POPUP_TEXT",
                                   std::to_string(_activity->GetNowLimiValue()), "&key.UI_BUTTON_OK", nullptr, true,
                                   nullptr, true);
        return;
    }
    const std::optional<TableShop> row = _activity->GetNowPicShopTable();
    if (!row || IAPSubSystem::Instance == nullptr) return;
    // Id, level and value are taken at the click and captured by value, because the store answers
    // later; the report then describes the bank as it was when the player pressed buy.
    const int shopId = row->id;
    const int32_t level = _activity->GetNowLevel();
    const uint32_t value = _activity->GetNowPigValue();
    // The callback shares ownership of the activity but holds the window only through a Ref it
    // tests first, so the level can be raised even when the window is gone.
    IAPSubSystem::Instance->PurchaseProduct(
        shopId, [self = SelfRef<UIPiggyBankMainController>(), activity = _activity, shopId, level, value](
                    bool success, const std::string&, const std::optional<engine::StoreProduct>& product, int) {
            const std::optional<engine::StoreProduct> expected =
                IAPSubSystem::Instance ? IAPSubSystem::Instance->GetProduct(shopId) : std::nullopt;
            // The product is looked up again and compared by id, so a success that names another
            // product, or none, leaves the bank unchanged.
            if (!success || !product || !expected || product->id != expected->id) return;
            if (self) {
                self->purchaseSuccess(level, value);
            } else {
                // The window went while the store was busy: the purchase still moves the bank on.
                activity->RaiseLevelAfterPurchase();
            }
        });
}

void UIPiggyBankMainController::purchaseSuccess(int32_t beforePigLevel, uint32_t beforePigValue) {
    // Local copy, because the window is closed below; from there on the steps, the flight's
    // completion included, use locals and static calls and not this object's members.
    const std::shared_ptr<NewActivityPigBank> activity = _activity;
    if (beforePigLevel >= 0 && beforePigLevel < NewActivityPigBank::kLevelCount) {
        const UserData* user = UserData::Instance;
        // Reported with the level and value from before the purchase, hence ahead of the raise;
        // without user data 0 is passed for the gems.
        BIItemChangeReason::SetData(kPurchaseReasons[static_cast<size_t>(beforePigLevel)],
                                    BiEventHome::GAME_POSITION_NONE, BiEventHome::ITEM_GEM, beforePigValue,
                                    user ? static_cast<uint64_t>(user->Gem()) : 0, 0, BiEventHome::FURNITURE_TYPE_NONE,
                                    0, "", "", "");
    }
    SendGameEvent(BiEventHome::GAME_EVENT_PIGGYBANK_BUY_BUTTON, NameOf(_biType));
    // Comes before the tab button is redrawn, so the icon name and maximum read below are those
    // after the raise.
    if (activity) activity->RaiseLevelAfterPurchase();
    StopListening();
    CloseWindowWithinUIMgr(true);
    const engine::Ref<UIPigBtn> button = NewActivityPigBank::RoomListPigBtn();
    // Without a tab button there is nowhere to fly to; returning here, before the lock is taken,
    // leaves input unblocked.
    if (!activity || !button) return;
    button->OpenTargetIcon(activity->GetNowPigIconName());
    button->ClearQuantitySliderNowValue();
    // The lock rides with the flight's completion: it goes back when the flight ends or is dropped.
    const std::shared_ptr<InputLock> hold = InputLock::TakeShared();
    activity->FlyPig([activity, hold] {
        hold->Release();
        AfterFlight(activity);
    });
}

void UIPiggyBankMainController::AfterFlight(const std::shared_ptr<NewActivityPigBank>& activity) {
    // The button goes only when both hold: the state is Show and the purchase limit is not
    // reached. While the activity still runs, an emptied bank keeps its button.
    if (activity->ActivityState != NewActivityBase::ACTIVITYSTATE::Show || activity->IsNowLevelLimiFinish()) return;
    // Looked up again and not captured, since the button may have gone during the flight.
    if (const engine::Ref<UIPigBtn> button = NewActivityPigBank::RoomListPigBtn())
        SceneObjectFactory::Destroy(button->GetSceneObject());
}

void UIPiggyBankMainController::DescriptionButton_Click() {
    SendGameEvent(BiEventHome::GAME_EVENT_PIGGYBANK_HELP_BUTTON);
    if (_activity) _activity->OpenUIPiggyBankHelp();
}

void UIPiggyBankMainController::CloseButton_Click() {
    StopListening();
    CloseWindowWithinUIMgr(true);
}

void UIPiggyBankMainController::OnDestroy() {
    StopListening();
}

// May run more than once, as on closing and then in OnDestroy: the token is reset after the
// removal, so a later call passes only an empty one.
void UIPiggyBankMainController::StopListening() {
    if (_activity) _activity->TimeCount.Remove(_timeCountToken);
    _timeCountToken = {};
}
