#include "ui/GameStartWarmer.h"

void GameStartWarmer::Start() {}
