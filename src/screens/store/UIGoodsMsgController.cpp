/*
 * Wires BtnClose on awake, so a tap closes the window.
 */
#include "screens/store/UIGoodsMsgController.h"

void UIGoodsMsgController::PrivateAwake() {
    BindEvent("BtnClose", [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); });
}
