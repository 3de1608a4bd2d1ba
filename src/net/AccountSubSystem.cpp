#include "net/AccountSubSystem.h"

void AccountSubSystem::Init() {}

void AccountSubSystem::Release() {}
