/*
 * Writes one error line and returns, so a delivery loop can continue after a failed handler.
 */
#include "framework/events/ISubject.h"

#include "platform/engine/Log.h"

namespace MirelSDK {

void ISubject::LogHandlerFailure(const std::string& eventName, std::string_view reason) {
    engine::Log::Error("A handler of " + eventName + " failed: " + std::string(reason));
}

}  // namespace MirelSDK
