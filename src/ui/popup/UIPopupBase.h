#pragma once

#include <functional>

#include "ui/PopupSubSystem.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/window/UIWindowController.h"

// Base of the windows the popup queue opens. SetPopupInfo hands a window its queue entry and the close
// action, which runs after every later closing (it is kept, so a hidden window opened again calls it
// again).
class UIPopupBase : public UIWindowController {
public:
    using Callback = std::function<void()>;

    Callback _onClose;
    bool _auto = false;
    PopupSubSystem::PopupType _popupType = PopupSubSystem::PopupType::LevelUp;

    // Told whether the queue opened the window (true) or a direct opener did (false).
    virtual void MarkAutoPopup(bool isAuto) = 0;

    void SetPopupInfo(const UIPopupManager::PopupData& data, Callback onClose);
    void OnCloseWindow(bool destroy) override;

protected:
    virtual void _SetPopupInfo(const UIPopupManager::PopupData& data) = 0;
};
