/*
 * Binds the connect button and the shared dismiss control; connecting closes the window first and
 * then calls the login hook, if one is installed.
 */
#include "ui/prompts/UIBindFaceBookController.h"

#include "ui/common/Global.h"

UIBindFaceBookController::UIBindFaceBookController()
    : UIPromptWindow(PopupSubSystem::PopupType::BindFacebook, BiEventHome::GAME_EVENT_BIND_FACEBOOK_POP,
                     BiEventHome::GAME_EVENT_BIND_FACEBOOK_LATER) {}

void UIBindFaceBookController::PrivateAwake() {
    BindEvent("btn_connect/GreenImage", [self = SelfRef<UIBindFaceBookController>()](auto) {
        if (self) self->OnConnect();
    });
    AwakePrompt("BaseBoard/CloseButton");
}

void UIBindFaceBookController::OnConnect() {
    // Copied because closing destroys the window, after which its members must not be read.
    const bool isAuto = _auto;
    CloseDestroying();
    if (const auto& login = Global::Hooks().facebookLogin) login(isAuto);
}
