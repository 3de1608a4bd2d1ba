#include "assets/NewDecoAssetManager.h"

void NewDecoAssetManager::Init() {}

void NewDecoAssetManager::Release() {}
