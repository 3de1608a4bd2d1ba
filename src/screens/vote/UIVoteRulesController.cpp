/*
 * Gives both buttons the same close handler, which tests its reference to the window when the
 * click arrives.
 */
#include "screens/vote/UIVoteRulesController.h"

void UIVoteRulesController::PrivateAwake() {
    const auto self = SelfRef<UIVoteRulesController>();
    for (const char* button : {"BtnClose", "BtnGo"}) {
        BindEvent(button, [self](auto) {
            if (self) self->CloseWindowWithinUIMgr(true);
        });
    }
}
