#pragma once

#include <functional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/dialogs/UIMsgBoxStack.h"
#include "ui/window/UIWindow.h"

// The message box "UIMsgBox": a title, a text, a confirm button and an optional close button. Its
// arguments: [0] title, [1] content, [2] confirm button text, [3] bool show the close button, [4] bool
// the back request may close it. Confirm runs SureCall, then closes with destroy; the close button
// closes with destroy, then runs CloseCall. Requests through Request open one frame later; a box they
// displace comes back when the newer one is answered (UIMsgBoxStack).
class UIMsgBoxController : public UIWindow {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kWindowName = "UIMsgBox";
    static constexpr const char* COMMON_TITLE_SUCCESS = "&key.UI_POPUP_SUCCESS_Title";
    static constexpr const char* COMMON_TITLE_CONFIRM = "&key.UI_POPUP_CONFIRM_Title";
    static constexpr const char* COMMON_TITLE_FAINED = "&key.UI_POPUP_FAILED_Title";
    static constexpr const char* COMMON_TITLE_MSG = "&key.UI_POPUP_MESSAGE_Title";
    static constexpr const char* COMMON_CONTENT_BUY_FAIL = "&key.UI_ITEM_BUY_FAILED_Content";
    static constexpr const char* COMMON_BUTTON_CONTINUE = "&key.UI_BUTTON_Continue";
    static constexpr const char* COMMON_BUTTON_RETRY = "&key.UI_BUTTON_Retry";
    static constexpr const char* COMMON_BUTTON_CANCEL = "&key.UI_BUTTON_Cancel";
    static constexpr const char* COMMON_BUTTON_OK = "&key.UI_BUTTON_OK";

    // Global.ShowMsgBox and ShowMsgBoxWithArgs: texts may be keys; `args` is formatted into the content.
    struct MsgBoxRequest {
        std::string title;
        std::string content;
        std::string args;
        std::string sureBtnTxt;
        Callback clickSure;
        bool showBtnClose = false;
        Callback clickClose;
        bool canBackClose = true;
    };

    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::SceneObject> BtnSure;
    engine::Ref<engine::SceneObject> TxtTitle;
    engine::Ref<engine::SceneObject> TxtContent;
    bool _canBackClose = true;
    Callback SureCall;
    Callback CloseCall;

    // Opens the box one frame later (a routine on RoutineManager); a failure is logged and shows nothing.
    static void Request(MsgBoxRequest request);

    bool OnBack() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void OnCloseWindow(bool destroy) override;
    void PrivateAwake() override;

private:
    static engine::Routine ShowNextFrame(MsgBoxRequest request);
    static void Show(UIMsgBoxStack::Box box);
    // After the box was answered by the player: the box it displaced, if any, comes back.
    static void ShowDisplaced();

    void OnSure();
    void OnClose();
    // Closes with destroy as the player's answer, so that OnCloseWindow keeps the displaced boxes.
    void CloseAnswered();
    static void SetLabel(const engine::Ref<engine::SceneObject>& object, const std::string& text);

    bool _answering = false;
};

ENGINE_REGISTER_COMPONENT(UIMsgBoxController, "UIMsgBoxController")
