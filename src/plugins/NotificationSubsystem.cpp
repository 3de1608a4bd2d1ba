#include "plugins/NotificationSubsystem.h"

void NotificationSubsystem::OnAppPause(bool) {}

void NotificationSubsystem::OnGameResReady() {}
