#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The account's refresh token has expired: it logged in on another device.
class AccountLoginOtherDeviceEvent : public Subject<AccountLoginOtherDeviceEvent> {
public:
    AccountLoginOtherDeviceEvent& Data() { return *this; }
};
ENGINE_TYPE_NAME(AccountLoginOtherDeviceEvent, "MirelSDK.SDKEvents.AccountLoginOtherDeviceEvent")

}  // namespace MirelSDK::SDKEvents
