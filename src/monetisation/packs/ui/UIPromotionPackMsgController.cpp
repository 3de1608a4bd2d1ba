/*
 * Opens a two-button confirmation and runs one of two caller-supplied actions. Pop attaches the
 * actions after the window has opened, and the button handlers later read them from the box.
 */
#include "monetisation/packs/ui/UIPromotionPackMsgController.h"

#include <utility>

#include "assets/LocaleConfigManager.h"
#include "ui/window/UIManager.h"

engine::Ref<UIPromotionPackMsgController> UIPromotionPackMsgController::Pop(const std::string& strTitle,
                                                                            const std::string& strContent,
                                                                            Callback sureCall, Callback cancelCall) {
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    const engine::Ref<UIPromotionPackMsgController> box =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                         UIWindowArgs::Of(locale.GetLocalizedString(strTitle), locale.GetLocalizedString(strContent)))
            .As<UIPromotionPackMsgController>();
    // When the box cannot be opened both actions are dropped and neither runs, so the caller's
    // offer simply stays as it is.
    if (!box) return box;
    box->SureCall = std::move(sureCall);
    box->CloseCall = std::move(cancelCall);
    return box;
}

void UIPromotionPackMsgController::PrivateAwake() {
    TxtTitle = FindObj("TxtTitle");
    TxtContent = FindObj("Txt");
    const auto self = SelfRef<UIPromotionPackMsgController>();
    BindEvent("BtnClaim", [self](auto) {
        if (self) self->OnClaim();
    });
    BindEvent("BtnCancel", [self](auto) {
        if (self) self->OnCancel();
    });
}

// Calls the UIWindow version directly, passing over UIMsgBoxController, to keep the back key apart
// from the message-box handling.
bool UIPromotionPackMsgController::OnBack() {
    return UIWindow::OnBack();
}

// The action runs while the box is still open; for the level offer it stores the refusal and
// closes the offer, and then the box closes itself.
void UIPromotionPackMsgController::OnClaim() {
    const Callback sure = SureCall;
    if (sure) sure();
    CloseWindowWithinUIMgr(true);
}

void UIPromotionPackMsgController::OnCancel() {
    // Copied first because the box closes before the action runs, and its members may no longer be
    // usable by then.
    const Callback cancel = CloseCall;
    CloseWindowWithinUIMgr(true);
    if (cancel) cancel();
}
