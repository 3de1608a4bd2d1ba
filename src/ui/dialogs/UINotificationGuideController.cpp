/*
 * Wires two buttons that hide the prompt and keep it for reuse, confirm going on to the system
 * settings.
 */
#include "ui/dialogs/UINotificationGuideController.h"

#include "framework/device/MirelNativeBridge.h"
#include "ui/window/UIManager.h"

void UINotificationGuideController::PrivateAwake() {
    BindEvent("BtnSure", [self = SelfRef<UINotificationGuideController>()](auto) {
        if (self) self->OnSure();
    });
    BindEvent("BtnClose", [self = SelfRef<UINotificationGuideController>()](auto) {
        if (self) self->CloseWindowWithinUIMgr(false);
    });
}

void UINotificationGuideController::OnSure() {
    CloseWindowWithinUIMgr(false);
    UIManager& manager = *UIManager::Instance();
    // The settings window is closed only if the manager has it, and it is kept for reuse too.
    if (manager.GetUIWindow<UIWindow>(kSettingsWindowName)) manager.CloseWindow(kSettingsWindowName, false);
    MirelSDK::MirelNativeBridge::OpenSettingIOS();
}
