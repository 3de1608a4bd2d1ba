#include "net/NetworkSubSystem.h"

void NetworkSubSystem::Init() {}

void NetworkSubSystem::Release() {}
