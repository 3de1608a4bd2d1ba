#include "ui/BackEventManager.h"

void BackEventManager::Init() {}

void BackEventManager::Release() {}
