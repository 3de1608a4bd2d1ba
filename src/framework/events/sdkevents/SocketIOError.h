#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The push connection failed.
class SocketIOError : public Subject<SocketIOError> {};
ENGINE_TYPE_NAME(SocketIOError, "MirelSDK.SDKEvents.SocketIOError")

}  // namespace MirelSDK::SDKEvents
