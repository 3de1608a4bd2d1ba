#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "ui/window/UIWindow.h"

// The notification-permission prompt: confirm hides it and the settings window and asks the device to
// open the app's system settings; close hides it. Its buttons never destroy it.
class UINotificationGuideController : public UIWindow {
public:
    static constexpr const char* kSettingsWindowName = "UIGameSetting";

    void PrivateAwake() override;

private:
    void OnSure();
};

ENGINE_REGISTER_COMPONENT(UINotificationGuideController, "UINotificationGuideController")
