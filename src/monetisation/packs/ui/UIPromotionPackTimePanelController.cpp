/*
 * Opens the activity pack's offer window through the shared promotion base: opening hands the pack
 * member to OpenOffer, the timer step counts down to that pack's end, and the buttons buy or
 * close.
 */
#include "monetisation/packs/ui/UIPromotionPackTimePanelController.h"

void UIPromotionPackTimePanelController::PrivateAwake() {
    _rootNodeName = kWindowName;
    UIPromotPackBase::PrivateAwake();
}

void UIPromotionPackTimePanelController::OnOpenWindow(const UIWindowArgs& objs) {
    OpenOffer(objs, _activityPromotionPack);
}

void UIPromotionPackTimePanelController::SetTimerShow() {
    // The group is optional, but _activityPromotionPack must be set before this runs, since its
    // end time is read without a null check.
    if (TimerGroup) TimerGroup->SetActive(true);
    StartRoutine(CountDown(TimerText, _activityPromotionPack->GetEndTime()));
}

void UIPromotionPackTimePanelController::CostButton_Click() {
    BuyAndClose(PromotionPack::PackType::Activity);
}

void UIPromotionPackTimePanelController::BtnClose_Click() {
    SendPackEvent(BiEventHome::GAME_EVENT_IAP_PACK_CLOSE);
    Close();
}
