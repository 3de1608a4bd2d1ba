#include "net/HeartBeatSubSystem.h"

void HeartBeatSubSystem::OnLogin() {}

void HeartBeatSubSystem::OnLogout() {}

void HeartBeatSubSystem::Update(float) {}
