#pragma once

#include <string>

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The resource server could not be reached.
class ConnectResServerFailEvent : public Subject<ConnectResServerFailEvent> {
public:
    ConnectResServerFailEvent& Data(std::string error) {
        Error = std::move(error);
        return *this;
    }

    std::string Error;
};
ENGINE_TYPE_NAME(ConnectResServerFailEvent, "MirelSDK.SDKEvents.ConnectResServerFailEvent")

}  // namespace MirelSDK::SDKEvents
