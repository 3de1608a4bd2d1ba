/*
 * Drives the re-render dialog from a cooldown that it reads afresh from the requester and keeps no
 * copy of. PopUp opens the window and then hands it the record id, which the sure button passes to
 * the requester; opening, pressing and each frame all end in UpdateButton, which turns the
 * remaining seconds into the button's state and label.
 */
#include "screens/pastroom/UIMsgBoxReRenderController.h"

#include <cmath>

#include "assets/LocaleConfigManager.h"
#include "game/ReRenderRoomRequester.h"
#include "ui/window/UIManager.h"

namespace {

float Cooldown() {
    return ReRenderRoomRequester::Instance ? ReRenderRoomRequester::Instance->Cooldown() : 0.0f;
}

}  // namespace

void UIMsgBoxReRenderController::PopUp(const std::string& recordId) {
    const auto dialog = UIManager::Instance()
                            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
                            .As<UIMsgBoxReRenderController>();
    if (dialog) dialog->_recordId = recordId;
}

void UIMsgBoxReRenderController::PrivateAwake() {
    _txtButton = GetItem<engine::Text>("BtnSure/Text");
    _button = GetItem<engine::Button>("BtnSure");
    BindEvent("BtnSure", [this](engine::Ref<engine::SceneObject>) { BtnSure_Click(); });
    BindEvent("BtnClose", [this](engine::Ref<engine::SceneObject>) { BtnClose_Click(); });
}

void UIMsgBoxReRenderController::OnOpenWindow(const UIWindowArgs&) {
    UpdateButton(true);
}

void UIMsgBoxReRenderController::BtnSure_Click() {
    if (ReRenderRoomRequester::Instance) ReRenderRoomRequester::Instance->Request(_recordId);
    UpdateButton(false);
}

void UIMsgBoxReRenderController::BtnClose_Click() {
    CloseWindowWithinUIMgr(true);
}

void UIMsgBoxReRenderController::OnFrame(float) {
    UpdateButton(false);
}

void UIMsgBoxReRenderController::UpdateButton(bool force) {
    if (!_button || !_txtButton) return;
    const float cooldown = Cooldown();
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    if (cooldown > 0) {
        _button->SetInteractable(false);
        // Rounded up, so the label does not reach 0 while the button is still disabled: 12.4
        // seconds left shows 13 and 0.2 shows 1.
        _txtButton->SetText(
            locale.GetLocalizedStringWithFormat(kTimerKey, static_cast<int>(std::ceil(cooldown))));
    } else if (force || !_button->Interactable()) {
        // Without force this runs only on the change from disabled to enabled, so idle frames skip
        // the locale lookup.
        _button->SetInteractable(true);
        _txtButton->SetText(locale.GetLocalizedString(kRerenderKey));
    }
}
