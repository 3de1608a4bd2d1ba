/*
 * Connects the shared offer window to a conditional pack. Opening stores the typed pack and fills
 * the window, which calls back into SetTimerShow; buying goes straight to the base, while closing
 * may first pass through a confirmation box.
 */
#include "monetisation/packs/ui/UIPromotionPackLevelPanelController.h"

#include "monetisation/packs/ui/UIPromotionPackMsgController.h"

void UIPromotionPackLevelPanelController::PrivateAwake() {
    _rootNodeName = kWindowName;
    UIPromotPackBase::PrivateAwake();
}

void UIPromotionPackLevelPanelController::OnOpenWindow(const UIWindowArgs& objs) {
    OpenOffer(objs, _conditionalPromotionPack);
}

void UIPromotionPackLevelPanelController::SetTimerShow() {
    if (TimerGroup) TimerGroup->SetActive(!_conditionalPromotionPack->IsOnlyOnce());
    // Also started for an only-once pack: its end equals its trigger time, so the countdown stops
    // at its first check once that time is reached.
    StartRoutine(CountDown(TimerText, _conditionalPromotionPack->GetEndTime()));
}

void UIPromotionPackLevelPanelController::CostButton_Click() {
    BuyAndClose(PromotionPack::PackType::Conditional);
}

void UIPromotionPackLevelPanelController::BtnClose_Click() {
    SendPackEvent(BiEventHome::GAME_EVENT_IAP_PACK_CLOSE);
    if (!_conditionalPromotionPack->IsOnlyOnce()) return Close();
    SendConfirmEvent(BiEventHome::GAME_EVENT_IAP_PACK_X_CONFIRM_POP);
    const auto self = SelfRef<UIPromotionPackLevelPanelController>();
    UIPromotionPackMsgController::Pop(
        kConfirmTitle, kConfirmContent,
        [self, pack = _conditionalPromotionPack] {
            SendConfirmEvent(BiEventHome::GAME_EVENT_IAP_PACK_X_CONFIRM_CLOSE);
            pack->SetRefused();
            if (self) self->Close();
        },
        [] { SendConfirmEvent(BiEventHome::GAME_EVENT_IAP_PACK_X_CONFIRM_CANCEL); });
}
