#include "framework/GamePauseManager.h"

void GamePauseManager::OnAppPause(bool) {}
