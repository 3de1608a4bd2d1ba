#include "game/RoomManager.h"

void RoomManager::Update(float) {}

void RoomManager::Init() {}

void RoomManager::Release() {}

void RoomManager::OnGameResReady() {}
