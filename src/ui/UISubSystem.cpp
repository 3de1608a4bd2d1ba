#include "ui/UISubSystem.h"

#include "ui/common/WindowGameUI.h"

void UISubSystem::Init() {
    WindowGameUI::Install();
}

void UISubSystem::Release() {
    WindowGameUI::Uninstall();
}

void UISubSystem::OnGameResReady() {}

void UISubSystem::OnLogin() {}

void UISubSystem::OnLogout() {}
