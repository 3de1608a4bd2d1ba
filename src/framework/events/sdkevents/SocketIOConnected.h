#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The push connection opened.
class SocketIOConnected : public Subject<SocketIOConnected> {};
ENGINE_TYPE_NAME(SocketIOConnected, "MirelSDK.SDKEvents.SocketIOConnected")

}  // namespace MirelSDK::SDKEvents
