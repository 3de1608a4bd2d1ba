#include "plugins/SDKEventHandler.h"

#include "ui/BackEventManager.h"

void SDKEventHandler::Init() {}

void SDKEventHandler::Release() {
    if (BackEventManager::Instance)
        BackEventManager::UnSubscribe(BackEventManager::Instance->ExitHandler(), BackEventManager::kExitPriority);
}

void SDKEventHandler::Start() {
    if (BackEventManager::Instance) {
        BackEventManager::Subscribe(BackEventManager::Instance->ExitHandler(), BackEventManager::kExitPriority,
                                    BackEventManager::kExitName);
    }
}
