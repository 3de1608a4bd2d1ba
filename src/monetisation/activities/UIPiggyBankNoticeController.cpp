/*
 * Binds and fills a popup that introduces the piggy bank activity. PrivateAwake looks the widgets
 * up by path and wires both buttons; OnOpenWindow then takes the current activity and lets the
 * setters write the widgets. The setters use the references PrivateAwake stored, so binding has to
 * come before opening. Picture and dates come from the activity and stay untouched when there is
 * none, while title and description come from localisation keys.
 */
#include "monetisation/activities/UIPiggyBankNoticeController.h"

#include "analytics/BIGameEvent.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/TimeUtils.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PiggyBankView.h"

void UIPiggyBankNoticeController::PrivateAwake() {
    CloseButton = BindEvent("UIPiggyBankNotice/TitleGroup/CloseButton", [this](auto) { CloseBtn_Click(); });
    BindEvent("UIPiggyBankNotice/ButtonGroup/ConfirmButton", [this](auto) { ConfirmButton_Click(); });
    StateGroup = GetItem("UIPiggyBankNotice/PigGroup/StateGroup");
    TitleText = GetItem<engine::Text>("UIPiggyBankNotice/TitleGroup/TitleText");
    TimeTxt = GetItem<engine::Text>("UIPiggyBankNotice/PigGroup/TimerGroup/Background/Text");
    DescriptionText = GetItem<engine::Text>("UIPiggyBankNotice/DescriptionText");
}

void UIPiggyBankNoticeController::OnOpenWindow(const UIWindowArgs& objs) {
    UIPopupBase::OnOpenWindow(objs);
    // Fetched before the setters run, because SetIcon and SetTimeTxt read _activity and do not
    // look it up themselves.
    _activity = NewActivityPigBank::Current();
    SetTitleText();
    SetIcon();
    SetTimeTxt();
    SetDescriptionText();
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_PIGGYBANK_INTRODUCTION, BiEventHome::GAME_POSITION_NONE, "success", "",
                         "", "", 0, true);
}

void UIPiggyBankNoticeController::SetTitleText() {
    PiggyBankView::SetText(TitleText, PiggyBankView::Localized("&key.UI_PIGGYBANK_BEING_POPUP_TITLE"));
}

void UIPiggyBankNoticeController::SetIcon() {
    if (_activity) PiggyBankView::ShowPicture(StateGroup, _activity->GetNowPigIconName1());
}

void UIPiggyBankNoticeController::SetTimeTxt() {
    if (!_activity) return;
    // Both times become local before formatting, so the day shown follows the device's time zone.
    // A local start on 5 March 2024 and end on 12 March 2024 give "2024.03.05-2024.03.12".
    PiggyBankView::SetText(TimeTxt, DotNetFormat::Format(Culture::Current(), kDateFormat,
                                                         TimeUtils::UnixTimeToLocalTime(_activity->StartTime),
                                                         TimeUtils::UnixTimeToLocalTime(_activity->EndTime)));
}

void UIPiggyBankNoticeController::SetDescriptionText() {
    PiggyBankView::SetText(DescriptionText, PiggyBankView::Localized("&key.UI_PIGGYBANK_POPUP_WELCOME"));
}

void UIPiggyBankNoticeController::CloseBtn_Click() {
    CloseWindowWithinUIMgr(true);
}

void UIPiggyBankNoticeController::ConfirmButton_Click() {
    CloseWindowWithinUIMgr(true);
}
