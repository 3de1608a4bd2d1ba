#pragma once

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The re-render dialog "UIMsgBoxReRender": its button asks the server to render a design's picture again.
// The cooldown belongs to the re-render requester and outlives the dialog; while it runs the button is
// disabled and counts the seconds down, every frame. Main thread only.
class UIMsgBoxReRenderController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIMsgBoxReRender";
    static constexpr const char* kTimerKey = "&key.UI_ROOMSHOW_WRONGPHOTO_POPUP_Button_Timer";
    static constexpr const char* kRerenderKey = "&key.UI_ROOMSHOW_WRONGPHOTO_POPUP_Button_Rerender";

    engine::Ref<engine::Text> _txtButton;
    engine::Ref<engine::Button> _button;
    std::string _recordId;

    // Opens the dialog for the design's record id.
    static void PopUp(const std::string& recordId);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void BtnSure_Click();
    void BtnClose_Click();

protected:
    void OnFrame(float deltaTime) override;

private:
    // The button and its label as the cooldown stands; `force` writes them even when the state is unchanged.
    void UpdateButton(bool force);
};

ENGINE_REGISTER_COMPONENT(UIMsgBoxReRenderController, "UIMsgBoxReRenderController")
