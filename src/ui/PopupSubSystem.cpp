#include "ui/PopupSubSystem.h"

void PopupSubSystem::SetNextPopupTime(PopupType, const DateTime&) {
    // No popup configuration is loaded yet, so no type has one.
}

void PopupSubSystem::Init() {}

void PopupSubSystem::Release() {}

void PopupSubSystem::OnGameResReady() {}
