/*
 * Holds what the prompts share: derived windows call AwakePrompt while waking, and an opener calls
 * MarkAutoPopup before the player can act, since later events carry its flag.
 */
#include "ui/prompts/UIPromptWindow.h"

#include "analytics/BIGameEvent.h"
#include "framework/text/DateTime.h"

UIPromptWindow::UIPromptWindow(PopupSubSystem::PopupType type, BiEventHome::GameEventType shownEvent,
                               BiEventHome::GameEventType dismissedEvent)
    : _ownType(type), _shownEvent(shownEvent), _dismissedEvent(dismissedEvent) {
    // The base default is LevelUp, so without this a prompt that never receives SetPopupInfo would
    // report the wrong type as finished.
    _popupType = type;
}

void UIPromptWindow::MarkAutoPopup(bool isAuto) {
    // Set first, because SendEvent reads it.
    _auto = isAuto;
    SendEvent(_shownEvent);
}

void UIPromptWindow::AwakePrompt(const std::string& dismissPath) {
    BindEvent(dismissPath, [self = SelfRef<UIPromptWindow>()](auto) {
        if (self) self->Dismiss();
    });
    if (PopupSubSystem::Instance)
        PopupSubSystem::Instance->SetNextPopupTime(_ownType, DateTime::Now().AddDays(1));
}

void UIPromptWindow::SendEvent(BiEventHome::GameEventType type) const {
    BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, _auto);
}

void UIPromptWindow::Dismiss() {
    SendEvent(_dismissedEvent);
    CloseDestroying();
}
