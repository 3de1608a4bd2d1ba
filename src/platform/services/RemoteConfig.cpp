#include "platform/services/RemoteConfig.h"

#include <mutex>

#include "platform/services/LocalRemoteConfig.h"

namespace engine {
namespace {

std::mutex& InstalledLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<RemoteConfig>& Installed() {
    static std::shared_ptr<RemoteConfig> service = std::make_shared<LocalRemoteConfig>();
    return service;
}

}  // namespace

std::shared_ptr<RemoteConfig> RemoteConfig::Current() {
    std::lock_guard lock(InstalledLock());
    return Installed();
}

void RemoteConfig::SetCurrent(std::shared_ptr<RemoteConfig> service) {
    std::lock_guard lock(InstalledLock());
    Installed() = service ? std::move(service) : std::make_shared<LocalRemoteConfig>();
}

}  // namespace engine
