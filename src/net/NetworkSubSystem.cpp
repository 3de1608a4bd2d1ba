#include "net/NetworkSubSystem.h"

#include "net/api/APIManager.h"

// The first read creates and initialises the request manager.
void NetworkSubSystem::Init() {
    MirelSDK::Manager<MirelSDK::APIManager>::Instance();
}

void NetworkSubSystem::Release() {}
