#include "net/StorageSubSystem.h"

void StorageSubSystem::Init() {}

void StorageSubSystem::Release() {}
