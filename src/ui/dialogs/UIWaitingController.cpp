/*
 * Keeps one time-out per overlay, set by Popup after opening and counted down in OnFrame until the
 * callback runs and the window closes.
 */
#include "ui/dialogs/UIWaitingController.h"

#include "ui/window/UIManager.h"

void UIWaitingController::Popup(float timeout, Callback onTimeout) {
    const engine::Ref<UIWaitingController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Waiting)
            .As<UIWaitingController>();
    if (!window) return;
    window->_onTimeout = std::move(onTimeout);
    window->_timeout = timeout;
}

void UIWaitingController::PrivateAwake() {
    // Restarts the overlay's animation from its beginning.
    GetSceneObject()->SetActive(false);
    GetSceneObject()->SetActive(true);
}

void UIWaitingController::OnFrame(float dt) {
    if (!mIsOpen) return;
    _timeout -= dt;
    // A time-out of zero or less expires on the first frame counted.
    if (_timeout > 0) return;
    // Copied so that a callback that replaces _onTimeout does not destroy itself while running.
    const Callback onTimeout = _onTimeout;
    if (onTimeout) onTimeout();
    CloseWindowWithinUIMgr(true);
}
