/*
 * Hides the open lobby bar and later shows that same bar again.
 */
#include "screens/common/HiddenLobbyBottom.h"

#include "ui/window/UIManager.h"

void HiddenLobbyBottom::Hide() {
    const engine::Ref<UILobbyBottomController> bar = UIManager::Instance()->GetOpenedWindow<UILobbyBottomController>();
    if (!bar || !bar->mIsOpen) return;
    bar->HideUI();
    _bar = bar;
}

bool HiddenLobbyBottom::Restore() {
    const engine::Ref<UILobbyBottomController> bar = _bar;
    // Cleared before showing, so a second Restore returns false.
    _bar = {};
    if (!bar) return false;
    bar->ShowUI();
    return true;
}
