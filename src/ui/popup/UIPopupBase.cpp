/*
 * Keeps the close action and type from the queue entry, then lets the concrete window do its own
 * setup.
 */
#include "ui/popup/UIPopupBase.h"

#include "framework/DebugUtil.h"

void UIPopupBase::SetPopupInfo(const UIPopupManager::PopupData& data, Callback onClose) {
    MirelSDK::DebugUtil::Log("{0}.SetPopupInfo, data = {1}", ControllerName(), data.ToString());
    // Stored before the hook below, so a window that closes during its setup still reports the
    // closing.
    _onClose = std::move(onClose);
    _popupType = data.type;
    _SetPopupInfo(data);
}

void UIPopupBase::OnCloseWindow(bool destroy) {
    UIWindowController::OnCloseWindow(destroy);
    if (_onClose) _onClose();
}
