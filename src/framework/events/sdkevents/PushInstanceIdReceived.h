/*
 * Carries one id string to the subscribers of its type; Data moves it in and returns the same
 * event, so calls can be chained.
 */
#pragma once

#include <string>

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The messaging service received its registration token.
class PushInstanceIdReceived : public Subject<PushInstanceIdReceived> {
public:
    PushInstanceIdReceived& Data(std::string id) {
        InstanceId = std::move(id);
        return *this;
    }

    std::string InstanceId;
};
ENGINE_TYPE_NAME(PushInstanceIdReceived, "MirelSDK.SDKEvents.PushInstanceIdReceived")

}  // namespace MirelSDK::SDKEvents
