#include "ui/RedSpotSystem.h"

void RedSpotSystem::Init() {}

void RedSpotSystem::Release() {}

void RedSpotSystem::OnGameResReady() {}

void RedSpotSystem::OnLogin() {}

void RedSpotSystem::OnLogout() {}
