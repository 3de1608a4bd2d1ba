#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The account logged in.
class LoginEvent : public Subject<LoginEvent> {};
ENGINE_TYPE_NAME(LoginEvent, "MirelSDK.SDKEvents.LoginEvent")

}  // namespace MirelSDK::SDKEvents
