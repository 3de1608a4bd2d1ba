/*
 * Opens message boxes and brings displaced ones back. A request waits one frame, is localised and
 * reaches Show, which records it in UIMsgBoxStack before opening the window. An answer closes the
 * window and pops the stack, and the popped box goes through Show again. _answering tells
 * OnCloseWindow that a close is an answer, so it has to be set before the window closes.
 */
#include "ui/dialogs/UIMsgBoxController.h"

#include <exception>

#include "assets/LocaleConfigManager.h"
#include "framework/DebugUtil.h"
#include "framework/RoutineManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

UIMsgBoxStack::Box Localised(const UIMsgBoxController::MsgBoxRequest& request) {
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    return {locale.GetLocalizedString(request.title),
            locale.GetLocalizedStringWithFormat(request.content, request.args),
            locale.GetLocalizedString(request.sureBtnTxt),
            request.showBtnClose,
            request.canBackClose,
            request.clickSure,
            request.clickClose};
}

}  // namespace

void UIMsgBoxController::Request(MsgBoxRequest request) {
    try {
        // This try covers only starting the routine; what fails a frame later is caught inside
        // ShowNextFrame.
        RoutineManager::Registered().StartRoutine(ShowNextFrame(std::move(request)));
    } catch (...) {
        MirelSDK::DebugUtil::LogError(engine::ExceptionText());
    }
}

// Taken by value so that the request lives in the coroutine across the wait, when the caller's
// copy may be gone.
engine::Routine UIMsgBoxController::ShowNextFrame(MsgBoxRequest request) {
    co_await engine::NextFrame{};
    try {
        Show(Localised(request));
    } catch (...) {
        MirelSDK::DebugUtil::LogError(engine::ExceptionText());
    }
}

void UIMsgBoxController::Show(UIMsgBoxStack::Box box) {
    UIManager& manager = *UIManager::Instance();
    // Looked up before OpenWindow, after which a box would count as open in either case.
    const engine::Ref<UIMsgBoxController> onScreen = manager.GetOpenedWindow<UIMsgBoxController>();
    UIMsgBoxStack& stack = *UIMsgBoxStack::Instance();
    // Callbacks and arguments are copied out first, because the push below moves the box away.
    const Callback clickSure = box.clickSure;
    const Callback clickClose = box.clickClose;
    const UIWindowArgs args =
        UIWindowArgs::Of(box.title, box.content, box.sureBtnTxt, box.showBtnClose, box.canBackClose);
    // With A on screen and B pushed, displaced holds A and current is B; answering B pops A.
    stack.Push(std::move(box), onScreen && onScreen->mIsOpen);
    const engine::Ref<UIMsgBoxController> window =
        manager.OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips, args).As<UIMsgBoxController>();
    if (!window) return;
    // The callbacks are not part of the arguments, so a reused window needs them replaced here.
    window->SureCall = clickSure;
    window->CloseCall = clickClose;
}

void UIMsgBoxController::ShowDisplaced() {
    // Pop has emptied current, so the Push inside Show cannot displace the box just answered.
    if (std::optional<UIMsgBoxStack::Box> back = UIMsgBoxStack::Instance()->Pop()) Show(std::move(*back));
}

bool UIMsgBoxController::OnBack() {
    // A box that may not be closed this way stays open, and true is still returned.
    if (!_canBackClose) return true;
    _answering = true;
    const bool closed = UIWindow::OnBack();
    ShowDisplaced();
    return closed;
}

// Arguments apply in order up to the first missing or mistyped one, and earlier ones stay applied.
// Three arguments set the texts and leave the close button and _canBackClose as they were.
void UIMsgBoxController::OnOpenWindow(const UIWindowArgs& objs) {
    if (objs.Empty()) return;
    const auto bad = [] { Global::LogError("通过对话框传入参数错误！"); };
    const std::optional<std::string> title = objs.Text(0);
    if (!title) return bad();
    SetLabel(TxtTitle, *title);
    if (objs.Count() < 2) return;
    const std::optional<std::string> content = objs.Text(1);
    if (!content) return bad();
    SetLabel(TxtContent, *content);
    if (objs.Count() < 3) return;
    const std::optional<std::string> sureText = objs.Text(2);
    if (!sureText) return bad();
    SetLabel(FindObj("Text", BtnSure), *sureText);
    if (objs.Count() < 4) return;
    const std::optional<bool> showClose = objs.Bool(3);
    if (!showClose) return bad();
    if (BtnClose) BtnClose->SetActive(*showClose);
    if (objs.Count() < 5) return;
    const std::optional<bool> canBackClose = objs.Bool(4);
    if (!canBackClose) return bad();
    _canBackClose = *canBackClose;
}

void UIMsgBoxController::OnCloseWindow(bool) {
    // Closed by anything but the player's answer (ClearAllWindows, a direct close): no box comes back.
    if (!_answering) UIMsgBoxStack::Instance()->Clear();
}

void UIMsgBoxController::PrivateAwake() {
    BtnClose = BindEvent("BtnClose", [self = SelfRef<UIMsgBoxController>()](auto) {
        if (self) self->OnClose();
    });
    BtnSure = BindEvent("BtnSure", [self = SelfRef<UIMsgBoxController>()](auto) {
        if (self) self->OnSure();
    });
    TxtTitle = FindObj("TxtTitle");
    TxtContent = FindObj("TxtContent");
}

void UIMsgBoxController::OnSure() {
    // The copy keeps the function alive while it runs. A box requested from it opens a frame
    // later, thus over the displaced box shown below.
    const Callback sure = SureCall;
    if (sure) sure();
    CloseAnswered();
    ShowDisplaced();
}

void UIMsgBoxController::OnClose() {
    // Copied before the close, which destroys the window that holds CloseCall.
    const Callback close = CloseCall;
    CloseAnswered();
    if (close) close();
    ShowDisplaced();
}

void UIMsgBoxController::CloseAnswered() {
    _answering = true;
    CloseWindowWithinUIMgr(true);
}

void UIMsgBoxController::SetLabel(const engine::Ref<engine::SceneObject>& object, const std::string& text) {
    if (!object) return;
    if (const engine::Ref<engine::Text> label = object->GetComponent<engine::Text>()) label->SetText(text);
}
