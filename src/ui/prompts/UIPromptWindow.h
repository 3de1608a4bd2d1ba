#pragma once

#include <string>

#include "analytics/schema/home/home_bi.pb.h"
#include "ui/PopupSubSystem.h"
#include "ui/popup/UIPopupBase.h"

// A prompt the popup queue shows (automatic) or a settings button opens by hand (not automatic): when it
// wakes it moves its own next automatic appearance a day ahead, whoever opened it. Being marked sends
// its "shown" event and dismissing it its "dismissed" event, both with the auto flag.
class UIPromptWindow : public UIPopupBase {
public:
    void MarkAutoPopup(bool isAuto) override;

protected:
    UIPromptWindow(PopupSubSystem::PopupType type, BiEventHome::GameEventType shownEvent,
                   BiEventHome::GameEventType dismissedEvent);

    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}

    // Binds the dismiss control at `path`, then postpones the prompt by a day.
    void AwakePrompt(const std::string& dismissPath);
    void SendEvent(BiEventHome::GameEventType type) const;
    void CloseDestroying() { CloseWindowWithinUIMgr(true); }

private:
    void Dismiss();

    const PopupSubSystem::PopupType _ownType;
    const BiEventHome::GameEventType _shownEvent;
    const BiEventHome::GameEventType _dismissedEvent;
};
