#include "ui/UISubSystem.h"

void UISubSystem::Init() {}

void UISubSystem::Release() {}

void UISubSystem::OnGameResReady() {}

void UISubSystem::OnLogin() {}

void UISubSystem::OnLogout() {}
