#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The push connection closed.
class SocketIODisconnected : public Subject<SocketIODisconnected> {};
ENGINE_TYPE_NAME(SocketIODisconnected, "MirelSDK.SDKEvents.SocketIODisconnected")

}  // namespace MirelSDK::SDKEvents
