#include "framework/events/EventManager.h"

namespace MirelSDK {

EventManager& EventManager::Instance() {
    if (instance == nullptr) {
        instance = new EventManager();  // lives until the process ends
    }
    return *instance;
}

}  // namespace MirelSDK
