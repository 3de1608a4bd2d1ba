/*
 * Declares a popup that keeps its widget references from awake on, takes its activity anew at each
 * opening, and is registered as a component under its class name.
 */
#pragma once

#include <memory>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "ui/popup/UIPopupBase.h"

class NewActivityPigBank;

// The piggy bank's introduction: title, picture, the activity's local dates and the welcome text. Close
// and confirm both close it.
class UIPiggyBankNoticeController : public UIPopupBase {
public:
    // {0} is the start and {1} the end, matching the argument order in SetTimeTxt.
    static constexpr const char* kDateFormat = "{0:yyyy.MM.dd}-{1:yyyy.MM.dd}";

    engine::Ref<engine::SceneObject> CloseButton;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> TimeTxt;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::SceneObject> StateGroup;
    // May be null; SetIcon and SetTimeTxt test it before use.
    std::shared_ptr<NewActivityPigBank> _activity;

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;
    // Deliberately empty override: marking this window as an automatic popup changes nothing here.
    void MarkAutoPopup(bool) override {}

    void SetTitleText();
    void SetIcon();
    void SetTimeTxt();
    void SetDescriptionText();
    void CloseBtn_Click();
    void ConfirmButton_Click();

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}
};

ENGINE_REGISTER_COMPONENT(UIPiggyBankNoticeController, "UIPiggyBankNoticeController")
