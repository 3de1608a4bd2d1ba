#pragma once

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "ui/window/UIWindowController.h"

// The piggy bank's rules: the whole window is one button, and a click closes it.
class UIPiggyBankHelpController : public UIWindowController {
public:
    engine::Ref<engine::SceneObject> CloseBtn;

    void PrivateAwake() override;
    void CloseBtn_Click();
};

ENGINE_REGISTER_COMPONENT(UIPiggyBankHelpController, "UIPiggyBankHelpController")
