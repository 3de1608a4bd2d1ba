/*
 * Keeps the native bridge in use in a process-wide slot; setting null puts a new LocalNativeBridge
 * there.
 */
#include "platform/services/NativeBridge.h"

#include <utility>

#include "platform/services/LocalNativeBridge.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using NativeBridgeSlot = ServiceSlot<NativeBridge, LocalNativeBridge>;

// The reference shares no ownership, so don't hold it across SetCurrent.
NativeBridge& NativeBridge::Current() {
    return *NativeBridgeSlot::Get();
}

void NativeBridge::SetCurrent(std::shared_ptr<NativeBridge> bridge) {
    NativeBridgeSlot::Set(std::move(bridge));
}

}  // namespace engine
