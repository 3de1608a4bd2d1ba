#include "platform/services/NativeBridge.h"

#include "platform/services/LocalNativeBridge.h"

namespace engine {
namespace {

std::shared_ptr<NativeBridge>& Installed() {
    static std::shared_ptr<NativeBridge> bridge = std::make_shared<LocalNativeBridge>();
    return bridge;
}

}  // namespace

NativeBridge& NativeBridge::Current() {
    return *Installed();
}

void NativeBridge::SetCurrent(std::shared_ptr<NativeBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<LocalNativeBridge>();
}

}  // namespace engine
