/*
 * Starts the account manager at init and does nothing on release.
 */
#include "net/AccountSubSystem.h"

#include "net/account/AccountManager.h"

void AccountSubSystem::Init() {
    MirelSDK::AccountManager::Instance()->Init();
}

void AccountSubSystem::Release() {}
