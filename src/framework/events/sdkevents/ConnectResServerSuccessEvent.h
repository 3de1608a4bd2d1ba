#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The resource server was reached.
class ConnectResServerSuccessEvent : public Subject<ConnectResServerSuccessEvent> {};
ENGINE_TYPE_NAME(ConnectResServerSuccessEvent, "MirelSDK.SDKEvents.ConnectResServerSuccessEvent")

}  // namespace MirelSDK::SDKEvents
