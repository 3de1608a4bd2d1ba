/*
 * Hands out the process-wide remote configuration service; setting null installs a fresh
 * LocalRemoteConfig. Callers share ownership, so a replaced service lives until they drop it.
 */
#include "platform/services/RemoteConfig.h"

#include <utility>

#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using RemoteConfigSlot = ServiceSlot<RemoteConfig, LocalRemoteConfig>;

std::shared_ptr<RemoteConfig> RemoteConfig::Current() {
    return RemoteConfigSlot::Get();
}

void RemoteConfig::SetCurrent(std::shared_ptr<RemoteConfig> service) {
    RemoteConfigSlot::Set(std::move(service));
}

}  // namespace engine
